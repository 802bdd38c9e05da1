#pragma once
// Keystream cipher of the request files handed to the head office: three 32-bit
// shift registers in Galois form, where register A decides on every clock
// whether B or C steps, and each keystream bit is the XOR of the last output
// bits of B and C. Transforming twice with the same keystream gives the bytes
// back. Everything here is a file format shared with the data porter and the
// head office's reader: a changed constant makes their files unreadable.

#include "platform/afx/CString.h"

#include <cstdint>

namespace ARACryptConstants {
// Taps XORed into a register before its shift when its low bit is 1.
inline constexpr std::uint32_t kFeedbackA = 0x80000062;
inline constexpr std::uint32_t kFeedbackB = 0x40000020;
inline constexpr std::uint32_t kFeedbackC = 0x10000002;
// Top bits set after a shift with low bit 1; their complements clear them
// after a shift with low bit 0. A different run of top bits per register.
inline constexpr std::uint32_t kHighFillA = 0x80000000;
inline constexpr std::uint32_t kHighFillB = 0xC0000000;
inline constexpr std::uint32_t kHighFillC = 0xF0000000;
// Register values used when a seed leaves a register at 0.
inline constexpr std::uint32_t kFallbackA = 0x13579BDF;
inline constexpr std::uint32_t kFallbackB = 0x2468ACE0;
inline constexpr std::uint32_t kFallbackC = 0xFDB97531;
// The seed of an empty key; a seed always has this many bytes.
inline constexpr int kSeedLength = 12;
inline constexpr char kDefaultSeed[kSeedLength + 1] = "EstateOffice";
}  // namespace ARACryptConstants

class ARACrypt {
public:
    ARACrypt();

    // Loads key (restarting the keystream), then transforms every byte of target.
    virtual void TransformText(const CString& key, CStringA& target);
    virtual void LoadKey(const CString& key);
    virtual void ReadKey(CString& out);
    virtual void TransformByte(unsigned char& byte);
    // Declared last: the table of virtual operations keeps this order.
    virtual ~ARACrypt() = default;

private:
    CString m_key;
    std::uint32_t m_registerA;
    std::uint32_t m_registerB;
    std::uint32_t m_registerC;
    std::uint32_t m_feedbackA;
    std::uint32_t m_feedbackB;
    std::uint32_t m_feedbackC;
    std::uint32_t m_lowFillA;
    std::uint32_t m_lowFillB;
    std::uint32_t m_lowFillC;
    std::uint32_t m_highFillA;
    std::uint32_t m_highFillB;
    std::uint32_t m_highFillC;
};
