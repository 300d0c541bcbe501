#pragma once

#include "reports/report_fixture.h"
#include "reports/report_window.h"
#include "ui/date_edit.h"

namespace zova::test {

// Writes holders and installments of any booklet table.
class InstallmentRows : public ReportTest {
protected:
    void holder(qint64 id, const char16_t* name, const char16_t* city, const char16_t* collector,
        const char16_t* status = u"ATIVO", const char16_t* used = u"NÃO")
    {
        conn().exec(QStringLiteral(
                        "insert into clientes (id, contrato, titular, cidade, uf, endereco, numero, bairro, "
                        "codrota, telefone, celular, status, utilizou, cobrador) "
                        "values (?, ?, ?, ?, 'SP', 'RUA DAS FLORES', '12', 'CENTRO', 'R1', '(19)3541-0000', "
                        "'(19)99999-0000', ?, ?, ?)"),
            { id, QStringLiteral("2024/05/%1").arg(id, 5, 10, QChar(u'0')), QString::fromUtf16(name),
                QString::fromUtf16(city), QString::fromUtf16(status), QString::fromUtf16(used),
                QString::fromUtf16(collector) });
    }

    // Open when `paid` is invalid; paid installments carry the form (nullptr: none recorded).
    void installment(const char16_t* table, qint64 holder, int number, const char16_t* value,
        const QDate& due, const QDate& paid = {}, const char16_t* form = nullptr)
    {
        conn().exec(
            QString(QStringLiteral("insert into ") + QString::fromUtf16(table)
                + QStringLiteral(
                    " (id_boleto, id_cliente, parcela_boleto, valor_parcela_boleto, "
                    "vencimento_parcela_boleto, status_parcela_boleto, pgto_parcela_boleto, f_pagamento) "
                    "values (?, ?, ?, ?, ?, ?, ?, ?)")),
            { holder * 100 + number, holder, number, *Money::fromSql(QString::fromUtf16(value)), due,
                paid.isValid() ? QStringLiteral("PAGO") : QStringLiteral("PENDENTE"), paid,
                form ? SqlValue(QString::fromUtf16(form)) : SqlValue(nullptr) });
    }

    static void setPeriod(DateEdit* from, DateEdit* to, const QDate& start, const QDate& end)
    {
        from->setDate(start);
        to->setDate(end);
    }

    // "id/parcela" of each grid row, the shape most report tests compare.
    static QStringList idParcela(const ReportWindow& w)
    {
        QStringList out;
        const ResultSet& rows = w.model()->result();
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, u"id") + u'/' + rows.text(r, u"parcela_boleto");
        return out;
    }
};

// Holders and installments around a fixed today (17/05/2024, the fixture clock):
//  1 ANA SOUZA (ARARAS, PEDRO)      boleto: 1 paid 03/05 "CARTÃO CRÉDITO" 35; 2 due 16/05 (yesterday),
//                                  3 due 17/05 (today), 4 due 18/05 (tomorrow), all open, 35 each
//  2 JOSÉ LIMA (LIMEIRA, JOÃO)      boleto: 1 due 10/05 open 40; 2 paid 15/05 "À VISTA" 40
//  3 JOSÉ LIMA (SANT'ANA, PEDRO)    boleto: 1 due 01/04 open 50; 2 due 01/05 open 50
//  4 BRUNO INATIVO, inactive        boleto: 1 due 01/05 open 30; 2 paid 10/05 "PIX" 30
//  5 CARLA TRES (ARARAS, JOÃO), used the plan, installments in all three booklet tables:
//      boleto 1 due 05/05 open 25; boleto_atrasado 1 due 05/12/2023 open 20, 2 due 05/06/2024 open 20;
//      boleto_fechado 1 due 05/11/2023 paid 20/11/2023 "BOLETO" 20, 2 due 05/12/2023 paid 02/05 "CHEQUE" 20
//  6 DIEGO SEM PARCELAS             nothing
//  7 EVA HOJE (LIMEIRA, JOÃO)       boleto: 1 due 17/05 open 10; boleto_atrasado 1 due 01/01/2024 open 10
//  8 FABIO PAGO (ARARAS, PEDRO)     boleto: 1 due 01/05 paid 01/05 "PIX" 30; 2 due 01/06 paid 17/05, no form,
//  30
class InstallmentTest : public InstallmentRows {
protected:
    void SetUp() override
    {
        InstallmentRows::SetUp();
        holder(1, u"ANA SOUZA", u"ARARAS", u"PEDRO");
        holder(2, u"JOSÉ LIMA", u"LIMEIRA", u"JOÃO");
        holder(3, u"JOSÉ LIMA", u"SANT'ANA", u"PEDRO");
        holder(4, u"BRUNO INATIVO", u"ARARAS", u"PEDRO", u"INATIVO");
        holder(5, u"CARLA TRES", u"ARARAS", u"JOÃO", u"ATIVO", u"SIM");
        holder(6, u"DIEGO SEM PARCELAS", u"ARARAS", u"PEDRO");
        holder(7, u"EVA HOJE", u"LIMEIRA", u"JOÃO");
        holder(8, u"FABIO PAGO", u"ARARAS", u"PEDRO");
        installment(u"boleto", 1, 1, u"35.00", QDate(2024, 4, 17), QDate(2024, 5, 3), u"CARTÃO CRÉDITO");
        installment(u"boleto", 1, 2, u"35.00", QDate(2024, 5, 16));
        installment(u"boleto", 1, 3, u"35.00", QDate(2024, 5, 17));
        installment(u"boleto", 1, 4, u"35.00", QDate(2024, 5, 18));
        installment(u"boleto", 2, 1, u"40.00", QDate(2024, 5, 10));
        installment(u"boleto", 2, 2, u"40.00", QDate(2024, 5, 17), QDate(2024, 5, 15), u"À VISTA");
        installment(u"boleto", 3, 1, u"50.00", QDate(2024, 4, 1));
        installment(u"boleto", 3, 2, u"50.00", QDate(2024, 5, 1));
        installment(u"boleto", 4, 1, u"30.00", QDate(2024, 5, 1));
        installment(u"boleto", 4, 2, u"30.00", QDate(2024, 6, 1), QDate(2024, 5, 10), u"PIX");
        installment(u"boleto", 5, 1, u"25.00", QDate(2024, 5, 5));
        installment(u"boleto_atrasado", 5, 1, u"20.00", QDate(2023, 12, 5));
        installment(u"boleto_atrasado", 5, 2, u"20.00", QDate(2024, 6, 5));
        installment(u"boleto_fechado", 5, 1, u"20.00", QDate(2023, 11, 5), QDate(2023, 11, 20), u"BOLETO");
        installment(u"boleto_fechado", 5, 2, u"20.00", QDate(2023, 12, 5), QDate(2024, 5, 2), u"CHEQUE");
        installment(u"boleto", 7, 1, u"10.00", QDate(2024, 5, 17));
        installment(u"boleto_atrasado", 7, 1, u"10.00", QDate(2024, 1, 1));
        installment(u"boleto", 8, 1, u"30.00", QDate(2024, 5, 1), QDate(2024, 5, 1), u"PIX");
        installment(u"boleto", 8, 2, u"30.00", QDate(2024, 6, 1), QDate(2024, 5, 17), nullptr);
    }
};

} // namespace zova::test
