#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zova {

class ResultSet;
class ResultTableModel;
class Session;
struct GridColumn;

// A small window that finds holders and hands the one double-clicked back to the window that
// opened it, then closes. The two searches differ in what is typed and in their query.
class HolderSearchWindow : public QDialog {
    Q_OBJECT
public:
    using Chosen = std::function<void(qint64 holderId)>;

    void Consulta();
    // Hands the grid's current holder back and closes; nothing when the grid is empty.
    void choose();

    QTableView* grid() const { return m_grid; }
    ResultTableModel* model() const { return m_model; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* consultarButton() const { return m_consultar; }
    QPushButton* sairButton() const { return m_sair; }

protected:
    HolderSearchWindow(Session& session, const QString& title, Chosen chosen, QWidget* parent);
    // `input` under its caption, the buttons beside it, the grid and its count below.
    void build(const QString& caption, QWidget* input, std::vector<GridColumn> columns);
    // False after refusing an empty input with its message.
    virtual bool inputGiven() = 0;
    virtual ResultSet runQuery() = 0;
    bool event(QEvent* event) override;
    virtual void activated() { }

    Session& m_session;

private:
    QString m_title;
    Chosen m_chosen;
    ResultTableModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_consultar = nullptr;
    QPushButton* m_sair = nullptr;
};

// Finds holders of every status by any part of their name.
class AdvancedSearchWindow final : public HolderSearchWindow {
    Q_OBJECT
public:
    AdvancedSearchWindow(Session& session, Chosen chosen, QWidget* parent = nullptr);
    QLineEdit* nameField() const { return m_name; }

protected:
    bool inputGiven() override;
    ResultSet runQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_name = nullptr;
};

// Finds the active holders that have a dependent of the name chosen or typed.
class DependentSearchWindow final : public HolderSearchWindow {
    Q_OBJECT
public:
    DependentSearchWindow(Session& session, Chosen chosen, QWidget* parent = nullptr);
    QComboBox* dependentList() const { return m_dependent; }

protected:
    bool inputGiven() override;
    ResultSet runQuery() override;
    void activated() override;

private:
    void loadNames();
    QComboBox* m_dependent = nullptr;
};

} // namespace zova
