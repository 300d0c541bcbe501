#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zova {

class Session;

// New installment numbers for a holder's whole booklet, from a first number on; the cash-book
// entries of the booklet follow.
class RenumberWindow : public QDialog {
    Q_OBJECT

public:
    RenumberWindow(Session& session, qint64 holderId, const QString& holderName, QWidget* parent = nullptr);

    // Asks, renumbers and closes; false when refused, declined or failed.
    bool renumerar();

    QLineEdit* aPartirField() const { return m_aPartir; }
    QPushButton* renumerarButton() const { return m_renumerar; }
    QPushButton* sairButton() const { return m_sair; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& m_session;
    qint64 m_holderId;
    QString m_holderName;

    QLineEdit* m_aPartir = nullptr;
    QPushButton* m_renumerar = nullptr;
    QPushButton* m_sair = nullptr;
};

} // namespace zova
