#pragma once

#include "app/operator_accounts.h"

#include <QDialog>

class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zova {

class Session;

// The single row of business parameters: days before defaulting holders are inactivated and
// the plan's grace days. The grid is read-only except while a row is inserted or edited.
class ParametersWindow : public QDialog {
    Q_OBJECT
public:
    explicit ParametersWindow(Session& session, QWidget* parent = nullptr);

    void inserir();
    void editar();
    void salvar();
    void cancelar();
    void excluir();
    // Inverts the enabled state of all six buttons: browsing <-> editing.
    void TrataBotoes();

    QPushButton* button(const QString& text) const;
    QTableView* grid() const { return m_grid; }
    QStandardItemModel* model() const { return m_model; }
    bool isEditing() const { return m_editRow >= 0; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reload();
    void setEditable(bool on);

    Session& m_session;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_model = nullptr;
    int m_editRow = -1;
    bool m_inserting = false;
    ParameterRow m_before; // the row as stored when its edit began
};

} // namespace zova
