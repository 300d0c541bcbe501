#!/usr/bin/env python3
"""Writes the demo office's contract templates, one .docx per plan, into the given folder.

The templates carry the tags ZOVA fills in ("<titular>", "<cpf>", "<dependentes>" ...). Offices
replace them with their own documents; these only let the demo produce a contract at once.
Usage: scripts/contract_templates.py assets/Contrato
"""
import sys
from pathlib import Path

from docx import Document
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.shared import Cm, Pt

PLANS = {
    "PLANO FAMÍLIA": "titular, cônjuge, filhos solteiros até 21 anos, pais e sogros",
    "PLANO INDIVIDUAL": "apenas o titular",
    "PLANO OURO": "titular e dependentes, com urna especial, coroa de flores, translado até 300 km "
                  "e capela mortuária",
    "PLANO PRATA": "titular e dependentes, com translado até 100 km",
    "PLANO EMPRESARIAL": "titular e dependentes, nas condições do convênio da empresa",
}

CLAUSES = [
    ("CLÁUSULA 1ª – DO OBJETO. ",
     "A CONTRATADA prestará ao CONTRATANTE e aos beneficiários relacionados neste contrato os serviços "
     "de assistência funeral do plano escolhido: organização do funeral, urna, preparação do corpo, "
     "ornamentação, documentação do óbito e transporte dentro da área de atendimento."),
    ("CLÁUSULA 2ª – DAS MENSALIDADES. ",
     "O CONTRATANTE pagará mensalidades no valor vigente do plano, com vencimento no dia <vencimento> "
     "de cada mês, na sede da CONTRATADA ou ao cobrador credenciado, mediante recibo ou carnê."),
    ("CLÁUSULA 3ª – DA CARÊNCIA. ",
     "Os serviços poderão ser utilizados após o prazo de carência fixado pela CONTRATADA, contado da "
     "data deste contrato, salvo em caso de morte acidental."),
    ("CLÁUSULA 4ª – DO ATRASO. ",
     "O atraso no pagamento das mensalidades suspende o direito aos serviços até a regularização; "
     "o atraso prolongado poderá levar à rescisão deste contrato, após aviso ao CONTRATANTE."),
    ("CLÁUSULA 5ª – DA VIGÊNCIA. ",
     "Este contrato vigora por prazo indeterminado e pode ser rescindido por qualquer das partes "
     "mediante comunicação por escrito, sem devolução das mensalidades pagas."),
]


def paragraph(doc, text="", bold=False, size=11, align=None, space_after=6):
    p = doc.add_paragraph()
    if text:
        run = p.add_run(text)
        run.bold = bold
        run.font.size = Pt(size)
    if align is not None:
        p.alignment = align
    p.paragraph_format.space_after = Pt(space_after)
    return p


def write(folder: Path, plan: str, coverage: str):
    doc = Document()
    for section in doc.sections:
        section.top_margin = section.bottom_margin = Cm(2)
        section.left_margin = section.right_margin = Cm(2.5)
    style = doc.styles["Normal"]
    style.font.name = "Arial"
    style.font.size = Pt(11)

    paragraph(doc, "CONTRATO DE PRESTAÇÃO DE SERVIÇOS DE ASSISTÊNCIA FUNERAL", True, 13,
              WD_ALIGN_PARAGRAPH.CENTER, 2)
    paragraph(doc, plan, True, 12, WD_ALIGN_PARAGRAPH.CENTER, 2)
    paragraph(doc, "Contrato nº <contrato>", False, 11, WD_ALIGN_PARAGRAPH.CENTER, 14)

    p = paragraph(doc, align=WD_ALIGN_PARAGRAPH.JUSTIFY)
    p.add_run("CONTRATANTE: ").bold = True
    p.add_run("<titular>").bold = True
    p.add_run(", estado civil <estadocivil>, inscrito(a) no CPF sob o nº <cpf>, residente em <endereco>, "
              "nº <num>, bairro <bairro>, <cidade> - <uf>, CEP <cep>.")
    p = paragraph(doc, align=WD_ALIGN_PARAGRAPH.JUSTIFY)
    p.add_run("COBERTURA: ").bold = True
    p.add_run(f"{coverage}.")

    for title, text in CLAUSES:
        p = paragraph(doc, align=WD_ALIGN_PARAGRAPH.JUSTIFY)
        p.add_run(title).bold = True
        p.add_run(text)

    p = paragraph(doc, align=WD_ALIGN_PARAGRAPH.JUSTIFY, space_after=2)
    p.add_run("CLÁUSULA 6ª – DOS BENEFICIÁRIOS. ").bold = True
    p.add_run("Além do CONTRATANTE, são beneficiários deste contrato:")
    paragraph(doc, "<dependentes>", False, 10, space_after=10).paragraph_format.left_indent = Cm(1)

    paragraph(doc, "E, por estarem de acordo, as partes assinam este contrato em duas vias.",
              align=WD_ALIGN_PARAGRAPH.JUSTIFY, space_after=14)
    paragraph(doc, "<cidade>, <data>.", align=WD_ALIGN_PARAGRAPH.RIGHT, space_after=36)

    for line, name, detail in (("_" * 45, "<titularassinatura>", "CPF: <cpfassinatura>"),
                               ("_" * 45, "CONTRATADA", "")):
        paragraph(doc, line, align=WD_ALIGN_PARAGRAPH.CENTER, space_after=0)
        paragraph(doc, name, True, align=WD_ALIGN_PARAGRAPH.CENTER, space_after=0)
        paragraph(doc, detail, align=WD_ALIGN_PARAGRAPH.CENTER, space_after=30)

    doc.core_properties.title = f"Contrato - {plan}"
    doc.core_properties.author = "ZOVA"
    doc.save(folder / f"{plan}.docx")


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "assets/Contrato")
    folder.mkdir(parents=True, exist_ok=True)
    for plan, coverage in PLANS.items():
        write(folder, plan, coverage)


if __name__ == "__main__":
    main()
