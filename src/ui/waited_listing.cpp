/*
 * Runs one statement through a QueryStream and hands back the whole result, with a modal
 * WaitWindow that the operator only sees if the run lasts past kShowAfterMs. readWaiting creates
 * the stream and the window, copies the header from started and appends each batch from
 * rowsArrived, then calls run; a single-shot timer shows the window if run has not returned when
 * it fires. The outcome decides the answer: Failed shows the stream's error, and anything but
 * Complete gives nullopt.
 */
#include "ui/waited_listing.h"

#include "ui/dialogs.h"
#include "ui/query_stream.h"
#include "ui/session.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// Shown only when the listing has not ended after a moment, so a short one does not flash.
constexpr int kShowAfterMs = 300;

class WaitWindow : public QDialog {
public:
    WaitWindow(QWidget* parent, QueryStream& stream)
        : QDialog(parent)
        , m_count(new QLabel(streamProgressText(), this))
    {
        setWindowTitle(u"Aguarde"_s);
        setWindowModality(Qt::ApplicationModal);
        auto* cancelar = new QPushButton(u"&CANCELAR"_s, this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_count);
        layout->addWidget(cancelar, 0, Qt::AlignHCenter);
        m_count->setMinimumWidth(320);
        // Esc and the title bar's close come here too.
        connect(this, &QDialog::rejected, &stream, &QueryStream::cancel);
        // The button only rejects the dialog, so the button, Esc and the close button all reach
        // cancel through the one rejected connection.
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    }
    void setCount(int rows) { m_count->setText(streamProgressText(rows)); }

private:
    QLabel* m_count;
};

} // namespace

std::optional<ResultSet> readWaiting(Session& session, QWidget* parent, const QString& sql)
{
    QueryStream stream(session.db());
    WaitWindow wait(parent, stream);
    ResultSet rows;
    // started replaces rows with the header, so the later batches append to a result that already
    // has the columns.
    QObject::connect(
        &stream, &QueryStream::started, &wait, [&rows](const ResultSet& header) { rows = header; });
    // The count is the running total: batches of 100 and then 50 rows show 150.
    QObject::connect(&stream, &QueryStream::rowsArrived, &wait, [&rows, &wait](const ResultSet& more) {
        rows.append(more);
        wait.setCount(rows.rowCount());
    });
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &wait, &QWidget::show);
    later.start(kShowAfterMs);
    const QueryStream::Outcome outcome = stream.run(sql);
    // Stopped first, so a run ending inside the delay never shows the window; hidden in case it
    // already did.
    later.stop();
    wait.hide();
    if (outcome == QueryStream::Outcome::Failed)
        session.dialogs().error(u"Erro"_s, stream.error());
    // Cancelled and Failed both give nothing, but only Failed shows a box.
    if (outcome != QueryStream::Outcome::Complete)
        return std::nullopt;
    return rows;
}

} // namespace zova
