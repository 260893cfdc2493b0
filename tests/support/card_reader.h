// A card reader that is connected for as long as this object lives.
#pragma once

#include "platform/devices/card_reader.h"

#include <optional>

class SimulatedCardReader : public CardReader {
public:
    /// The inserted one.
    std::optional<TSDanePacjentaZKarty> card;

    TSDanePacjentaZKarty Read() override
    {
        if (!card)
            throw ECzytnikKartUbezpException("Brak karty w czytniku.");
        return *card;
    }

    int IncrementCounter() override
    {
        Read();
        return ++counter_;
    }

private:
    int counter_ = 0;
    Outside<CardReader> installed_{*this};
};
