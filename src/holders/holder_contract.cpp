/*
 * Builds what the contract document needs from a ContractHolder: the tag-to-value pairs and the
 * file paths of templates and generated contracts. safeFileName cleans every name taken from
 * holder data before it becomes part of a path.
 */
#include "holders/holder_contract.h"

#include "core/data_folders.h"
#include "ui/result_table_model.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace zova {

QString dependentLine(const QString& nome, const QString& nascimento, const QString& grau, const QString& cpf)
{
    return nome + u" - NASC.: "_s + nascimento + u" - "_s + grau + u" - CPF: "_s + cpf;
}

QString contractDateText(const QDate& date)
{
    // An invalid date, such as a missing contract date, yields an empty string, which then fills
    // "<data>".
    if (!date.isValid())
        return {};
    // Only the month name depends on the locale. The day comes from "dd", so day 3 prints as "03".
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return date.toString(u"dd"_s) + u" de "_s + br.monthName(date.month(), QLocale::LongFormat) + u" de "_s
        + date.toString(u"yyyy"_s);
}

ContractFill contractFill(const ContractHolder& h)
{
    bool ok = false;
    // Examples: " 5 " gives "05" and "12" gives "12". "X" or an empty value fails toInt, so the
    // value is used as stored.
    const int dueDay = h.vencimento.trimmed().toInt(&ok);
    // Every tag maps to a holder value; the CPF and CEP go through unlessBlankMask.
    return {
        { u"<contrato>"_s, h.contrato },
        { u"<titular>"_s, h.titular },
        { u"<estadocivil>"_s, h.estadoCivil },
        { u"<cpf>"_s, unlessBlankMask(h.cpf) },
        { u"<endereco>"_s, h.endereco },
        { u"<num>"_s, h.numero },
        { u"<bairro>"_s, h.bairro },
        { u"<cidade>"_s, h.cidade },
        { u"<uf>"_s, h.uf },
        { u"<cep>"_s, unlessBlankMask(h.cep) },
        { u"<titularassinatura>"_s, h.titular },
        { u"<cpfassinatura>"_s, unlessBlankMask(h.cpf) },
        { u"<vencimento>"_s, ok ? QString::number(dueDay).rightJustified(2, u'0') : h.vencimento },
        { u"<data>"_s, contractDateText(h.dataContrato) },
        { u"<dependentes>"_s,
            h.dependentes.isEmpty() ? u"Não possui dependentes."_s : h.dependentes.join(u'\n') },
    };
}

QString safeFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        // Control characters below 0x20 and the listed separators each become "-". For example,
        // "ANA/SILVA. " becomes "ANA-SILVA. " here, is trimmed, then loses its trailing dot to
        // give "ANA-SILVA".
        const bool refused = c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c);
        out += refused ? u'-' : c;
    }
    out = out.trimmed();
    // Windows drops trailing dots; a name of dots alone would climb folders.
    while (out.endsWith(u'.'))
        out.chop(1);
    return out;
}

QString contractTemplatePath(const QString& officeFolder, const QString& plano)
{
    return QDir(officeFolder).filePath(u"Contrato/"_s + safeFileName(plano) + u".docx"_s);
}

QString generatedContractsFolder(const QString& officeFolder)
{
    return QDir(officeFolder).filePath(u"Contrato/Gerados"_s);
}

QString generatedContractPath(const QString& officeFolder, const ContractHolder& h)
{
    // rightJustified pads without truncating: id 42 gives "(0042)" and id 12345 gives "(12345)".
    const QString name = safeFileName(h.titular) + u"("_s + QString::number(h.id).rightJustified(4, u'0')
        + u")-"_s + safeFileName(h.plano) + u".docx"_s;
    return generatedContractsFolder(officeFolder) + u'/' + name;
}

} // namespace zova
