#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace zova {

// The bytes of a result's cells, back to back as far as offsets go, kept in blocks of a few
// megabytes that never move once written. A listing of half a million rows grows by adding a
// block instead of copying all it holds into a buffer twice the size (which, with the fresh
// memory's page faults, held the window for a few hundred milliseconds at each doubling). A cell
// never spans two blocks, so it is always one view.
class CellBytes {
public:
    // Bytes of every cell so far: the offset the next cell starts at.
    qsizetype size() const { return m_size; }
    // Bytes held, reserved room included.
    qsizetype heldBytes() const;

    // Appends one cell.
    void append(const char* bytes, qsizetype length);
    // Appends bytes [from, to) of `other`, whose cells end at `ends` (offsets in `other`,
    // ascending, the last one `to`): each run that fits goes into the current block in one copy.
    template <typename Ends> void append(const CellBytes& other, qsizetype from, const Ends& ends);

    // The bytes of the cell at [start, start + length).
    QByteArrayView view(qsizetype start, qsizetype length) const;

private:
    // Whether a cell of `length` bytes goes into the current block after `before` bytes still to
    // be copied there (a block with nothing before the cell takes it whatever its size).
    bool fits(qsizetype before, qsizetype length) const;
    void newBlock(qsizetype least);
    // Copies other's bytes [from, to) to the end of the current block.
    void copyFrom(const CellBytes& other, qsizetype from, qsizetype to);

    std::vector<QByteArray> m_blocks;
    std::vector<qsizetype> m_starts; // offset of each block's first byte
    qsizetype m_size = 0;
};

template <typename Ends> void CellBytes::append(const CellBytes& other, qsizetype from, const Ends& ends)
{
    qsizetype runFrom = from; // the run not yet copied
    qsizetype start = from;
    for (const qsizetype end : ends) {
        if (!fits(start - runFrom, end - start)) {
            copyFrom(other, runFrom, start);
            runFrom = start;
            if (!fits(0, end - start))
                newBlock(end - start);
        }
        start = end;
    }
    copyFrom(other, runFrom, start);
}

} // namespace zova
