// The switch of a payer contract to the settlement model of 2011, made while the user switches it at the payer.
#pragma once

struct TBryRunningActivity;

namespace TPF_RozlNFZ {

/// Refused, by showing them, while the contract has corrections that the payer has not confirmed. The contract's
/// positions stay locked while the user is asked to switch the model at the payer.
void MarkContractModel2011(TBryRunningActivity& activity);

} // namespace TPF_RozlNFZ
