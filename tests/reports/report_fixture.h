/*
 * Base fixture for report tests. On top of DbTest it writes a Path.ini giving "Funeraria" as the
 * trade name and sets MARIA as the operator label. The Session joins the test connection, that ini
 * file, a clock fixed at 2024-05-17 09:30:15, scripted dialogs and a recording opener, and printed
 * documents are written as PDF files in pdfDir. Members are initialised in the order they are
 * declared, so dir comes before ini and session comes after everything it is given.
 */
#pragma once

#include "core/clock.h"
#include "core/path_ini.h"
#include "layouts/report_output.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "ui/session.h"

#include <QFile>
#include <QTemporaryDir>

namespace zova::test {

// A session over the test database with a fixed clock, "Funeraria" as trade name, and printed
// documents written as PDF files.
class ReportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        QFile f(dir.filePath(QStringLiteral("Path.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Empresa]\nFantasia=Funeraria\n");
        f.close();
        session.setOperatorLabel(QStringLiteral("MARIA"));
        // ZOVA_KEEP_PDF=1 leaves the printed reports for a look at the pages.
        pdfDir.setAutoRemove(!qEnvironmentVariableIsSet("ZOVA_KEEP_PDF"));
    }

    // A holder's columns with defaults, so each test states only what matters to it. Columns not
    // listed here stay at the table's own defaults.
    struct Holder {
        qint64 id;
        QString titular;
        QString cidade;
        QString status = QStringLiteral("ATIVO");
        QString utilizou = QStringLiteral("NÃO");
        QString cobrador = QStringLiteral("PEDRO");
        QString valorparcela = QStringLiteral("35.00");
        QDate datacontrato = QDate(2024, 5, 17);
    };

    void addHolder(const Holder& h)
    {
        // valorparcela goes through Money::fromSql and is dereferenced without a check, so it must
        // be an amount that parses.
        conn().exec(
            QStringLiteral("insert into clientes (id, titular, cidade, uf, endereco, numero, bairro, status, "
                           "utilizou, cobrador, valorparcela, datacontrato) "
                           "values (?, ?, ?, 'SP', 'RUA DAS FLORES', '12', 'CENTRO', ?, ?, ?, ?, ?)"),
            { h.id, h.titular, h.cidade, h.status, h.utilizou, h.cobrador, *Money::fromSql(h.valorparcela),
                h.datacontrato });
    }

    QTemporaryDir dir;
    PathIni ini { dir.filePath(QStringLiteral("Path.ini")) };
    FixedClock clock { QDateTime(QDate(2024, 5, 17), QTime(9, 30, 15)) };
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    // Declared after conn(), ini, clock, dialogs and opener, since members are initialised in the
    // order they are declared.
    Session session { conn(), ini, clock, dialogs, opener };
    QTemporaryDir pdfDir;
    // Reports print into pdfDir, and output problems are reported through the scripted dialogs.
    PdfFileOutput pdfs { pdfDir.path(), &dialogs };
};

} // namespace zova::test
