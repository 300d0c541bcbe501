#pragma once

#include "core/money.h"
#include "db/result_set.h"
#include "layouts/layout_definition.h"
#include "layouts/report_output.h"
#include "ui/result_table_model.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

namespace zova {

class Connection;
class DateEdit;
class QueryStream;
class EnterAsTab;
class Session;
class SqlText;
class TitleBand;

// Values of a filter list, read from the database each time the window becomes active.
using ListLoader = std::function<QStringList(Connection&)>;

// Cities and collectors of active holders, and cities of holders of any status, in the server's
// order; trimmed, blanks and repeats left out.
QStringList activeHolderCities(Connection& conn);
QStringList activeHolderCollectors(Connection& conn);
QStringList everyHolderCity(Connection& conn);

// The pattern of every report window: filters in a "CONSULTA" group, "&CONSULTAR" filling the
// grid with the count (and, in money reports, the total), "&IMPRIMIR" handing the listed rows
// (or, for other filters, a new listing) to the preview, "&SAIR" and Esc closing. A report window
// declares its filters, grid columns and money total in its constructor and gives its statement,
// print title and layout; the rest lives here.
//
// The statement runs off the window's thread on a connection of its own and its rows fill the
// grid as the server sends them: the operator scrolls the first ones while the rest arrive, sees
// how many came, and may stop it ("&CANCELAR", Esc; closing the window stops it too). The count
// and the total fill in with the last row. Stopped rows stay, marked incomplete, and are printed
// or exported only after the operator has been told.
class ReportWindow : public QDialog {
    Q_OBJECT

public:
    ~ReportWindow() override;

    // Runs the listing with the current filters and returns when its last row has arrived. False
    // when a date is impossible or the query failed before any row (the operator was told and the
    // grid keeps what it showed), or when it was stopped or failed midway (the rows received
    // stay, marked incomplete).
    bool Consulta();
    // "&IMPRIMIR": prints the rows listed for the current filters, querying first when there
    // are none; an incomplete listing only after the operator says so.
    void imprimir();
    // "&CANCELAR" (and Esc) while rows arrive: stops the statement on the server.
    void cancelar();
    bool isQuerying() const;
    // The listing's own connection and worker (for tests and measurements).
    QueryStream* queryStream() const { return m_stream; }
    // The caption and the filter lists, again each time the window becomes active.
    virtual void FormActivate();
    // "&EXPORTAR": what the grid shows, with its column titles, to a CSV (.csv) or XLSX file.
    // False when the grid is empty or the file could not be written (the operator was told).
    bool exportGrid(const QString& path);
    // Asks where to export; empty for a cancelled choice. By default the save-file dialog.
    using ExportFileChooser = std::function<QString(QWidget* parent, const QString& suggestedName)>;
    void setExportFileChooser(ExportFileChooser chooser) { m_chooseExportFile = std::move(chooser); }
    // The statement the current filters give (for timing it elsewhere).
    QString statementText() const;
    // The grid holds a whole listing (a query ran to its last row).
    bool isListed() const { return m_listed && m_complete; }
    // The grid holds the rows of a listing stopped midway.
    bool isIncomplete() const { return m_listed && !m_complete; }

    // Where printed documents go (not owned); by default the preview, or PDF files when
    // ZOVA_REPORT_PDF_DIR is set.
    void setOutput(ReportOutput* output) { m_output.set(output); }

    QTableView* grid() const { return m_grid; }
    ResultTableModel* model() const { return m_model; }
    QLabel* countLabel() const { return m_count; }
    // Null unless the window shows a money total.
    QLabel* totalLabel() const { return m_total; }
    QPushButton* consultarButton() const { return m_consultar; }
    QPushButton* imprimirButton() const { return m_imprimir; }
    QPushButton* sairButton() const { return m_sair; }
    QPushButton* exportarButton() const { return m_exportar; }
    QPushButton* cancelarButton() const { return m_cancelar; }
    // The filters in screen order.
    const std::vector<QWidget*>& filters() const { return m_filters; }

protected:
    ReportWindow(Session& session, const QString& title, QWidget* parent = nullptr);

    Session& session() const { return m_session; }
    // Before a batch over the listed rows: operators only, and only over a whole listing made
    // first (`listFirst` says so otherwise). False when the operator was told why not.
    bool batchMayRun(const QString& listFirst);

    // Declarations, in screen order.
    // A date box showing today's date.
    DateEdit* addDateFilter(const QString& caption);
    // A list typed in upper case, refilled on activation; with `allItem` ("TODAS", "TODOS") the
    // list starts with it, cannot be typed into, and that item means no filter.
    QComboBox* addListFilter(const QString& caption, ListLoader loader, const QString& allItem = {});
    // A fixed list that starts empty (no filter) and is typed in upper case.
    QComboBox* addFixedList(const QString& caption, const QStringList& items);
    void setGridColumns(std::vector<GridColumn> columns);
    // A money report: the total group ("TOTAL A RECEBER") sums `field` over the rows.
    void setMoneyTotal(const QString& groupCaption, const QString& field);
    // Any other widget in the filter group, under its caption (may be empty).
    void addFilterWidget(const QString& caption, QWidget* field);
    // A button or indicator beside "&IMPRIMIR".
    void addBottomWidget(QWidget* widget);
    // A widget between the grid and the count (a chart of the listing).
    void addBelowGrid(QWidget* widget);
    // The title the caption and the title band show.
    void setReportTitle(const QString& title);
    // A window whose result reads better as figures than as rows: `body` takes the grid's place
    // (the grid, still holding the rows for "&EXPORTAR", and the count line are hidden).
    void setBody(QWidget* body);
    // Fills a declared list again from its loader (when the list depends on another filter).
    void reloadList(QComboBox* list);

    // The chosen value of a list, empty for none (or for its "TODAS"/"TODOS" item).
    QString listValue(const QComboBox* list) const;
    // A date as the operator typed it (dd/mm/yyyy), for titles.
    static QString dateShown(const DateEdit* date);

    // The statement for the current filters; dates are valid when this is called.
    virtual void composeQuery(SqlText& sql) const = 0;
    // The printed title, built from the filters as the operator sees them.
    virtual QString printTitle() const = 0;
    // The layout to print. The window fills its title, caption, "Impresso por" and total.
    virtual ReportLayout printLayout() const = 0;
    // Work before the statement runs (false stops the query; the window has told the operator).
    virtual bool prepareQuery() { return true; }
    // Work the statement depends on that must run in its own session (a temporary table it
    // reads), run just before it off the window's thread: it takes the filters' values with it.
    virtual std::function<void(Connection&)> sessionWork() const { return {}; }
    // A look at the rows before the grid shows them: false stops the query there (the window has
    // told the operator) and the grid and count keep what they showed.
    virtual bool acceptRows(const ResultSet& rows)
    {
        Q_UNUSED(rows);
        return true;
    }
    // Labels of the layout beyond title, caption and total, from the rows about to print; false
    // stops the print (the window has told the operator).
    virtual bool fillPrint(ReportLayout& layout, const ResultSet& rows) const
    {
        Q_UNUSED(layout);
        Q_UNUSED(rows);
        return true;
    }
    // The rows just listed, for windows that show more than the grid.
    virtual void listed(const ResultSet& rows) { Q_UNUSED(rows); }
    // Empties the grid, its count and total, so nothing of an earlier query is shown (or
    // exported) under a query that found nothing.
    void clearListing();

    bool event(QEvent* event) override;

public slots:
    // "&SAIR" and the close box; while rows arrive the statement is stopped first.
    void reject() override;

private:
    struct ListFilter {
        QComboBox* list;
        ListLoader loader;
        QString allItem;
    };
    void refill(const ListFilter& filter);
    bool checkDates();
    ReportOutput& output();
    void exportar();
    void streamStarted(const ResultSet& header);
    void streamRows(const ResultSet& rows);
    bool finishListing(int outcome, const QString& key);
    void setQuerying(bool on);
    // What a listing was made of: the statement and the filters as shown.
    QString listingKey() const;
    bool confirmIncomplete(const QString& action);
    void print();

    Session& m_session;
    QString m_title;
    QGridLayout* m_filterGrid = nullptr;
    std::vector<QWidget*> m_filters;
    std::vector<DateEdit*> m_dates;
    std::vector<ListFilter> m_lists;
    EnterAsTab* m_enter = nullptr;
    QTableView* m_grid = nullptr;
    ResultTableModel* m_model = nullptr;
    QLabel* m_count = nullptr;
    QGroupBox* m_totalGroup = nullptr;
    QLabel* m_total = nullptr;
    QString m_totalField;
    QPushButton* m_consultar = nullptr;
    QPushButton* m_imprimir = nullptr;
    QPushButton* m_sair = nullptr;
    QPushButton* m_exportar = nullptr;
    QPushButton* m_cancelar = nullptr;
    std::vector<QWidget*> m_bottomWidgets;
    QHBoxLayout* m_bottom = nullptr;
    QVBoxLayout* m_body = nullptr;
    TitleBand* m_band = nullptr;
    bool m_listed = false;
    bool m_complete = false;
    QString m_listedKey;
    QueryStream* m_stream = nullptr;
    bool m_headerSeen = false;
    bool m_closeAfter = false;
    int m_totalColumn = -1;
    Money m_runningTotal;
    ExportFileChooser m_chooseExportFile;
    WindowReportOutput m_output;
};

} // namespace zova
