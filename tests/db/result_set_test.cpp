// A large result held in blocks: every cell reads back whole whichever way the rows came.
#include "db/result_set.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zova;

namespace {

// Row r, column c: NULLs, empty cells, one cell larger than a block, the rest 50-350 bytes.
std::optional<QByteArray> cell(int r, int c)
{
    if (r % 7 == 3 && c == 1)
        return std::nullopt;
    if (r % 11 == 5)
        return QByteArray();
    if (r == 40'000 && c == 0)
        return QByteArray(qsizetype(5) << 20, 'G');
    return QByteArray(50 + r % 300, char('a' + (r + c) % 26)) + QByteArray::number(r);
}

void expectRows(const ResultSet& rs, int first, int rows)
{
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 2; ++c) {
            const std::optional<QByteArray> want = cell(r, c);
            ASSERT_EQ(rs.isNull(first + r, c), !want.has_value()) << r << ',' << c;
            if (want) {
                ASSERT_EQ(rs.text(first + r, c).toLatin1(), *want) << r << ',' << c;
            }
        }
    }
}

} // namespace

// Row by row (as from the server), batch by batch (as a grid takes a stream), and a set of
// many blocks appended whole to another.
TEST(ResultSet, CellsReadBackWholeAcrossTheBlocksOfALargeResult)
{
    const std::vector<ResultSet::Column> columns { { u"a"_s }, { u"b"_s } };
    constexpr int rows = 60'000;
    ResultSet byRow(columns), byBatch(columns), batch(columns);
    for (int r = 0; r < rows; ++r) {
        const std::vector<std::optional<QByteArray>> cells { cell(r, 0), cell(r, 1) };
        byRow.appendRow(cells);
        batch.appendRow(cells);
        if (batch.rowCount() == 997 || r == rows - 1) {
            byBatch.append(batch);
            batch = ResultSet(columns);
        }
    }
    ResultSet joined(columns);
    joined.append(byBatch);
    joined.append(byRow);
    ASSERT_EQ(byRow.rowCount(), rows);
    ASSERT_EQ(byBatch.rowCount(), rows);
    ASSERT_EQ(joined.rowCount(), 2 * rows);
    expectRows(byRow, 0, rows);
    expectRows(byBatch, 0, rows);
    expectRows(joined, 0, rows);
    expectRows(joined, rows, rows);
}
