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

} // namespace

ARACrypt::ARACrypt()
    : m_lfsrA(kFallbackA), m_lfsrB(kFallbackB), m_lfsrC(kFallbackC), m_maskA(kFeedbackA), m_maskB(kFeedbackB),
      m_maskC(kFeedbackC), m_rotMaskA(~kHighFillA), m_rotMaskB(~kHighFillB), m_rotMaskC(~kHighFillC),
      m_rot1MaskA(kHighFillA), m_rot1MaskB(kHighFillB), m_rot1MaskC(kHighFillC)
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
    m_csKey = key;
    std::string seed = key.IsEmpty() ? std::string(kDefaultSeed, kSeedLength) : ToGbk(key).toStdString();
    for (size_t i = 0; seed.size() < static_cast<size_t>(kSeedLength); ++i)
        seed += seed[i];

    for (int i = 0; i < 4; ++i) {
        m_lfsrA = (m_lfsrA << 8) | Widen(seed[i]);
        m_lfsrB = (m_lfsrB << 8) | Widen(seed[i + 4]);
        m_lfsrC = (m_lfsrC << 8) | Widen(seed[i + 8]);
    }
    if (m_lfsrA == 0)
        m_lfsrA = kFallbackA;
    if (m_lfsrB == 0)
        m_lfsrB = kFallbackB;
    if (m_lfsrC == 0)
        m_lfsrC = kFallbackC;
}

void ARACrypt::ReadKey(CString& out)
{
    out = m_csKey;
}

void ARACrypt::TransformByte(unsigned char& byte)
{
    unsigned bitB = m_lfsrB & 1;
    unsigned bitC = m_lfsrC & 1;
    unsigned keystream = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (StepRegister(m_lfsrA, m_maskA, m_rotMaskA, m_rot1MaskA))
            bitB = StepRegister(m_lfsrB, m_maskB, m_rotMaskB, m_rot1MaskB);
        else
            bitC = StepRegister(m_lfsrC, m_maskC, m_rotMaskC, m_rot1MaskC);
        keystream = ((keystream << 1) & 0xFF) | (bitB ^ bitC);
    }
    // A byte that would become 0 stays as it is, so no 0 byte ever appears.
    const unsigned char result = byte ^ static_cast<unsigned char>(keystream);
    if (result != 0)
        byte = result;
}
