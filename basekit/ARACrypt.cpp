#include "basekit/ARACrypt.h"

#include <string>

using namespace ARACryptConstants;

namespace {

// One Galois step of a register; returns the bit it put out.
unsigned StepRegister(std::uint32_t& reg, std::uint32_t feedback, std::uint32_t lowFill, std::uint32_t highFill)
{
    if (reg & 1) {
        reg = ((reg ^ feedback) >> 1) | highFill;
        return 1;
    }
    reg = (reg >> 1) & lowFill;
    return 0;
}

// A seed byte is widened as a signed char: 0x80 and above also set the bits
// above its own eight, and the register keeps them.
std::uint32_t Widen(char byte)
{
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(byte)));
}

}  // namespace

ARACrypt::ARACrypt()
    : m_registerA(kFallbackA), m_registerB(kFallbackB), m_registerC(kFallbackC), m_feedbackA(kFeedbackA),
      m_feedbackB(kFeedbackB), m_feedbackC(kFeedbackC), m_lowFillA(~kHighFillA), m_lowFillB(~kHighFillB),
      m_lowFillC(~kHighFillC), m_highFillA(kHighFillA), m_highFillB(kHighFillB), m_highFillC(kHighFillC)
{
}

void ARACrypt::TransformText(const CString& key, CStringA& target)
{
    LoadKey(key);
    const int length = target.GetLength();
    for (int i = 0; i < length; ++i) {
        auto byte = static_cast<unsigned char>(target.GetAt(i));
        TransformByte(byte);
        target.SetAt(i, static_cast<char>(byte));
    }
}

void ARACrypt::LoadKey(const CString& key)
{
    m_key = key;
    std::string seed = key.IsEmpty() ? std::string(kDefaultSeed, kSeedLength) : ToGbk(key).toStdString();
    for (size_t i = 0; seed.size() < static_cast<size_t>(kSeedLength); ++i)
        seed += seed[i];

    for (int i = 0; i < 4; ++i) {
        m_registerA = (m_registerA << 8) | Widen(seed[i]);
        m_registerB = (m_registerB << 8) | Widen(seed[i + 4]);
        m_registerC = (m_registerC << 8) | Widen(seed[i + 8]);
    }
    if (m_registerA == 0)
        m_registerA = kFallbackA;
    if (m_registerB == 0)
        m_registerB = kFallbackB;
    if (m_registerC == 0)
        m_registerC = kFallbackC;
}

void ARACrypt::ReadKey(CString& out)
{
    out = m_key;
}

void ARACrypt::TransformByte(unsigned char& byte)
{
    unsigned bitB = m_registerB & 1;
    unsigned bitC = m_registerC & 1;
    unsigned keystream = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (StepRegister(m_registerA, m_feedbackA, m_lowFillA, m_highFillA))
            bitB = StepRegister(m_registerB, m_feedbackB, m_lowFillB, m_highFillB);
        else
            bitC = StepRegister(m_registerC, m_feedbackC, m_lowFillC, m_highFillC);
        keystream = ((keystream << 1) & 0xFF) | (bitB ^ bitC);
    }
    // A byte that would become 0 stays as it is, so no 0 byte ever appears.
    const unsigned char result = byte ^ static_cast<unsigned char>(keystream);
    if (result != 0)
        byte = result;
}
