// The letters that the commercial tables store.
#pragma once

/// opieka_wyk_uslugi.rodzaj: where the price of a service comes from.
namespace PriceSource {
inline constexpr auto kPriceList = "P";
inline constexpr auto kPackage = "K";
/// An additional service of a package: the price list less the package's discount.
inline constexpr auto kAdditional = "D";
} // namespace PriceSource

/// opieka_wyk_uslugi.status_platnosci_pac
namespace PaymentStatus {
inline constexpr auto kDictionary = "QOLT&ST_PLATNOSCI_PAC";
inline constexpr auto kUnpaid = "N";
inline constexpr auto kNothingToPay = "X";
inline constexpr auto kPaid = "Z";
inline constexpr auto kToRefund = "D";
inline constexpr auto kRefunded = "U";
} // namespace PaymentStatus

/// sposob_zaplaty
namespace PaymentMethod {
inline constexpr auto kCash = "G";
inline constexpr auto kCard = "K";
inline constexpr auto kTransfer = "P";
} // namespace PaymentMethod

/// kom_umowy.wariant of a contract that serves only its listed beneficiaries.
inline constexpr auto kClosedContract = "Z";
