#include "db/cell_bytes.h"

#include <algorithm>

namespace zova {
namespace {

// A block's size: large enough that a big listing has few of them, small enough that filling
// the first one by doubling (a small result never takes more) copies little.
constexpr qsizetype kBlock = qsizetype(4) << 20;

} // namespace

qsizetype CellBytes::heldBytes() const
{
    qsizetype held = 0;
    for (const QByteArray& block : m_blocks)
        held += block.capacity();
    return held;
}

bool CellBytes::fits(qsizetype before, qsizetype length) const
{
    if (m_blocks.empty())
        return false;
    const QByteArray& block = m_blocks.back();
    const qsizetype used = block.size() + before;
    return used == 0 || used + length <= std::max(kBlock, block.capacity());
}

void CellBytes::newBlock(qsizetype least)
{
    QByteArray block;
    // The first block grows as it fills, so a small result stays small.
    if (!m_blocks.empty())
        block.reserve(std::max(kBlock, least));
    m_blocks.push_back(std::move(block));
    m_starts.push_back(m_size);
}

void CellBytes::append(const char* bytes, qsizetype length)
{
    if (!fits(0, length))
        newBlock(length);
    m_blocks.back().append(bytes, length);
    m_size += length;
}

void CellBytes::copyFrom(const CellBytes& other, qsizetype from, qsizetype to)
{
    if (from == to)
        return;
    // Other's blocks in turn: the run may cross them (its cells do not).
    auto k = static_cast<size_t>(
        std::upper_bound(other.m_starts.begin(), other.m_starts.end(), from) - other.m_starts.begin() - 1);
    while (from < to) {
        const QByteArray& block = other.m_blocks[k];
        const qsizetype blockStart = other.m_starts[k];
        const qsizetype until = std::min(to, blockStart + block.size());
        m_blocks.back().append(block.constData() + (from - blockStart), until - from);
        m_size += until - from;
        from = until;
        ++k;
    }
}

QByteArrayView CellBytes::view(qsizetype start, qsizetype length) const
{
    if (length == 0)
        return QByteArrayView("", 0);
    const auto k = static_cast<size_t>(
        std::upper_bound(m_starts.begin(), m_starts.end(), start) - m_starts.begin() - 1);
    return QByteArrayView(m_blocks[k].constData() + (start - m_starts[k]), length);
}

} // namespace zova
