#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace zova {

class ResultTableModel;
struct RestoreRequest;
class Session;

// The backups kept in the office's FTP folder: "&CONECTAR" reads the folder into the `backups`
// table and shows it newest first; an operator can restore one of them into the database.
class BackupsWindow : public QDialog {
    Q_OBJECT
public:
    // afterRestore: run once a backup was restored (the main window reloads its data).
    BackupsWindow(Session& session, std::function<void()> afterRestore, QWidget* parent = nullptr);

    void conectar();
    void restaurar();

    QLabel* statusLabel() const { return m_status; }
    QLabel* totalLabel() const { return m_total; }
    QLabel* protectionLabel() const { return m_protection; }
    QTableView* grid() const { return m_grid; }
    ResultTableModel* model() const { return m_model; }
    QPushButton* restoreButton() const { return m_restore; }
    QProgressBar* progress() const { return m_progress; }

private:
    void setStatus(const QString& text, const QColor& colour, int pointSize = 0);
    void loadGrid();
    bool refuseWhileOthersConnected(const QString& database, qint64 ownConnection);
    void warnOthersConnected(const QStringList& hosts);
    // Fetches the backup; false (after saying why) when it is not a complete one or the password
    // does not open it.
    bool download(const QString& name, const QString& local, const QString& password);
    // The restore itself off the GUI thread, with the progress bar; gives the safety database.
    QString runRestore(RestoreRequest& request);
    void failed(const QString& state, const QString& cause);

    Session& m_session;
    std::function<void()> m_afterRestore;
    QLabel* m_status = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_protection = nullptr;
    QTableView* m_grid = nullptr;
    ResultTableModel* m_model = nullptr;
    QPushButton* m_connect = nullptr;
    QPushButton* m_restore = nullptr;
    QProgressBar* m_progress = nullptr;
};

} // namespace zova
