#pragma once
// RecentValues: the values made for the last few keys looked up. A key that
// repeats (a text down a result's column, an amount down a list) finds the
// value made before instead of having it made again; a new key takes the
// place of the oldest.

#include <algorithm>
#include <array>
#include <cstddef>

template <typename Key, typename Value, size_t Slots = 4>
class RecentValues {
public:
    // The value kept for key, or make() kept for it when key is not among
    // the recent ones. Probe is anything that compares with and assigns to Key.
    template <typename Probe, typename Make>
    const Value& of(const Probe& key, Make make)
    {
        for (size_t i = 0; i < filled_; ++i) {
            if (slots_[i].key == key)
                return slots_[i].value;
        }
        Slot& replaced = slots_[next_];
        next_ = (next_ + 1) % Slots;
        filled_ = std::min(filled_ + 1, Slots);
        replaced.key = key;
        replaced.value = make();
        return replaced.value;
    }

private:
    struct Slot {
        Key key;
        Value value;
    };
    std::array<Slot, Slots> slots_;
    size_t filled_ = 0;
    size_t next_ = 0;
};
