// The equipment maintenance reports: the dialog's rules, the staged
// ListaManttoEqui rows and the footers the shared maintenance report body
// prints over them (machine, company, report), for all records and by
// task; one report read back through pdftotext.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <string>

#include "app/equipment/forms/form_filtro_lista_mantto_equi.h"
#include "app/equipment/forms/form_mantto_equi.h"
#include "app/equipment/informe_mantto_equi.h"
#include "common/mensajes.h"
#include "tests/app/equipment/mantto_equi_fixture.h"
#include "tests/platform/report_test_support.h"

namespace equipos::testing {
namespace {

using mantto::TPieInformeMantto;
using TNivelPieEqui = TPieInformeMantto::TNivel;

// Fixture for the report of maintenance records. A test fills in the dialog object, Aceptar stages
// the matching records in the local ListaManttoEqui table, and the report body is then built from
// those rows and the dialog's criteria, so Aceptar has to run before a report is asked for.
// PiesManttoEqui chains the two steps and returns the footers; TotalesPie cuts them down to the
// key and total of one level, which the tests compare with literal amounts.
class InformeManttoEquiTest : public ManttoEquiMuestraTest {
 protected:
  void SetUp() override {
    ManttoEquiMuestraTest::SetUp();
    // This text comes back as the key of the company footers, so the two machines need different
    // names to give two separate totals.
    Cambiar("Equipos1", e1_, {{"S_EMPRESA", "NORTE SL"}});
    Cambiar("Equipos1", e2_, {{"S_EMPRESA", "SUR SA"}});
    estado().Config.Empre_Equi_Activa = true;
  }

  // Stages through the dialog and prints with the shared body.
  std::vector<TPieInformeMantto> PiesManttoEqui(TFiltroListaManttoEqui& d, int equipo) {
    common::TRespuestasSimuladas respuestas;
    // EXPECT and not ASSERT: the fatal googletest macros return without a value, which a function
    // with a result can't do.
    EXPECT_EQ(d.Aceptar(equipo), TFiltroListaManttoEqui::TResultado::Informe);
    // A task kind selects the by-task form of the report. The flag is taken from the dialog, so
    // the printed form can't differ from what was staged.
    const bool tareas = d.TipoTarea() != TTipoTareaManttoEqui::Ninguna;
    return mantto::InformeMantto(ctx(), OpcionesInformeManttoEqui(ctx(), d.CriteriosInforme(), tareas), {}).Pies;
  }
  static std::vector<std::pair<QString, double>> TotalesPie(const std::vector<TPieInformeMantto>& pies,
                                                            TNivelPieEqui nivel) {
    std::vector<std::pair<QString, double>> r;
    // Footers keep the order in which the report closed them, and the tests rely on it. Rounding
    // to cents lets summed doubles be compared with ==: round(417.45 * 100) / 100 is 41745 / 100,
    // the same double as the literal 417.45, whatever small error the sum carried.
    for (const TPieInformeMantto& p : pies)
      if (p.Nivel == nivel) r.push_back({p.Clave, std::round(p.Totales.Total() * 100) / 100});
    return r;
  }
};

// The amounts tie together: 417.45 + 108.90 = 526.35 with both sections and 235.95 + 108.90 =
// 344.85 without labour. Dropping labour takes 181.50 off E-0100 and nothing off E-0200.
TEST_F(InformeManttoEquiTest, AllMachinesTotalsPerMachineCompanyAndReport) {
  struct Caso {
    // Index of the section choice: 0 is labour, 1 materials, 2 both.
    int secciones;
    double e1, e2, total;
  };
  // Both sections, then materials only (labour added to no total; external
  // work always).
  for (const Caso& caso : {Caso{2, 417.45, 108.90, 526.35}, Caso{1, 235.95, 108.90, 344.85}}) {
    SCOPED_TRACE(caso.secciones);
    TFiltroListaManttoEqui d(ctx());
    // Choice 1 takes in the records of both machines; choice 0 keeps to the machine passed to
    // Aceptar.
    d.ElegirEquipos(1);
    d.ElegirSecciones(caso.secciones);
    const auto pies = PiesManttoEqui(d, e1_);
    // Two records of E-0100 and one of E-0200. The section choice changes the amounts but not the
    // staged rows, so the count is the same in both cases.
    EXPECT_EQ(d.Filas(), 3);
    using P = std::pair<QString, double>;
    EXPECT_EQ(TotalesPie(pies, TNivelPieEqui::Vehiculo),
              (std::vector<P>{{"E-0100", caso.e1}, {"E-0200", caso.e2}}));
    // Each company has a single machine here, so its total equals that machine's.
    EXPECT_EQ(TotalesPie(pies, TNivelPieEqui::Empresa),
              (std::vector<P>{{"NORTE SL", caso.e1}, {"SUR SA", caso.e2}}));
    // The report footer closes no group, so its key is empty.
    EXPECT_EQ(TotalesPie(pies, TNivelPieEqui::Informe), (std::vector<P>{{"", caso.total}}));
  }
}

// With the company option each company starts a page of its own: SUR SA's
// first page holds nothing of NORTE SL (whose company total, 417,45, ends
// the page before); without it SUR SA's machine follows on NORTE SL's last
// page.
TEST_F(InformeManttoEquiTest, EachCompanyStartsItsOwnPage) {
  // Prints the same records with the company option on or off and returns the drawn texts, one
  // list per page. Reading the prepared pages directly needs no PDF and keeps the page limits,
  // which the checks below depend on.
  const auto paginas = [this](bool empresas) {
    // Set before the dialog accepts and the report is laid out, since it decides the page breaks.
    // It replaces the value given in SetUp.
    estado().Config.Empre_Equi_Activa = empresas;
    TFiltroListaManttoEqui d(ctx());
    d.ElegirEquipos(1);
    common::TRespuestasSimuladas respuestas;
    EXPECT_EQ(d.Aceptar(e1_), TFiltroListaManttoEqui::TResultado::Informe);
    const platform::report::PreparedReport informe = d.Informe();
    std::vector<QStringList> textos;
    for (const auto& pagina : informe.pages) {
      QStringList t;
      for (const auto& item : pagina.items) t << informe.ItemText(item);
      textos.push_back(t);
    }
    return textos;
  };
  // Index of the first page where the text occurs, even inside a longer item, or -1 when no page
  // has it.
  const auto pagina_de = [](const std::vector<QStringList>& textos, const QString& texto) {
    for (std::size_t p = 0; p < textos.size(); ++p)
      if (textos[p].join('\n').contains(texto)) return static_cast<int>(p);
    return -1;
  };
  const auto con = paginas(true);
  const int sur = pagina_de(con, "E-0200");
  // Must stop the test on failure: the next line reads page sur - 1, and with sur at 0 or -1 that
  // index would fall outside the vector.
  ASSERT_GT(sur, 0);
  EXPECT_TRUE(con[static_cast<std::size_t>(sur) - 1].join('\n').contains("417,45"));
  EXPECT_FALSE(con[static_cast<std::size_t>(sur)].join('\n').contains("417,45"));
  // Contains on the list itself matches a whole item, so the company's name must be drawn as a
  // text of its own, not as part of a longer line.
  EXPECT_TRUE(con[static_cast<std::size_t>(sur)].contains("SUR SA"));
  const auto sin = paginas(false);
  const int sur_sin = pagina_de(sin, "E-0200");
  // Page 0 is a valid answer here, because without the company option both machines may share the
  // first page. Only -1, not found, has to stop the test.
  ASSERT_GE(sur_sin, 0);
  EXPECT_TRUE(sin[static_cast<std::size_t>(sur_sin)].join('\n').contains("417,45"));
}

TEST_F(InformeManttoEquiTest, StagedRowsCarryTheMachineAndTheRecord) {
  TFiltroListaManttoEqui d(ctx());
  d.ElegirEquipos(0);
  common::TRespuestasSimuladas respuestas;
  ASSERT_EQ(d.Aceptar(e1_), TFiltroListaManttoEqui::TResultado::Informe);
  const auto L = calc::TBase::Local;
  // R1 comes first and has the invoice. The machine's second record has none and gives an empty
  // text, not a missing row.
  EXPECT_EQ(Textos("ListaManttoEqui", "FACTURA", {}, L), (std::vector<std::string>{"FAC-2025-000123", ""}));
  EXPECT_EQ(Textos("ListaManttoEqui", "S_TALLER", {}, L), (std::vector<std::string>{"TALLER NORTE", "TALLER SUR"}));
  EXPECT_EQ(Textos("ListaManttoEqui", "COD_EQUI", {}, L), (std::vector<std::string>{"E-0100", "E-0100"}));
  // The tasks of a record are gathered into one text, each ended by a line break. That is how a
  // record stays a single row however many tasks it has.
  EXPECT_EQ(Textos("ListaManttoEqui", "TAREAS", {}, L), (std::vector<std::string>{"T1\n", ""}));
  // The machine's 1250 is repeated on both of its rows, while the 900 in the next check belongs to
  // R1's row alone.
  EXPECT_EQ(Contar("ListaManttoEqui", "Where Horas_Trabajo = 1250 and Cod_Equipo = " + Cod(e1_), L), 2);
  EXPECT_EQ(Contar("ListaManttoEqui", "Where Horas = 900 and Cod_Mantto = " + Cod(r1_), L), 1);
  // One machine: no company footer.
  const auto pies = mantto::InformeMantto(ctx(), OpcionesInformeManttoEqui(ctx(), d.CriteriosInforme(), false), {}).Pies;
  // The company option is still on from SetUp, so it is the choice of a single machine that
  // removes this footer.
  EXPECT_TRUE(TotalesPie(pies, TNivelPieEqui::Empresa).empty());
  EXPECT_EQ(TotalesPie(pies, TNivelPieEqui::Vehiculo),
            (std::vector<std::pair<QString, double>>{{"E-0100", 417.45}}));

  // Only R1's external work left: the machine's footer, no report summary.
  for (const char* tabla : {"HorRepManttoEqui", "RepuManttoEqui"})
    for (const std::string& c : Textos(tabla, "CODIGO", " Where Cod_Equipo = " + Cod(e1_))) Borrar(tabla, std::stoi(c));
  // The deletions touched the source tables, not the staged list, so the dialog has to accept
  // again to stage the reduced records.
  ASSERT_EQ(d.Aceptar(e1_), TFiltroListaManttoEqui::TResultado::Informe);
  const auto externos =
      mantto::InformeMantto(ctx(), OpcionesInformeManttoEqui(ctx(), d.CriteriosInforme(), false), {}).Pies;
  // The 211.75 missing from 417.45 is the deleted labour (181.50) and parts (30.25).
  EXPECT_EQ(TotalesPie(externos, TNivelPieEqui::Vehiculo),
            (std::vector<std::pair<QString, double>>{{"E-0100", 205.70}}));
  EXPECT_TRUE(TotalesPie(externos, TNivelPieEqui::Informe).empty());
}

TEST_F(InformeManttoEquiTest, ByTaskListsEachRecordOnceWithAllItsTasks) {
  const int t2 = Catalogo("TareasManttoEqui", "TAREA", "T2");
  // Gives R1 a second task beside T1. A plain join of records and tasks would now yield R1 twice
  // and double its cost.
  Insertar("TareasMttoEquiRealizadas", {{"COD_MANTTO", r1_}, {"COD_EQUIPO", e1_}, {"TAREA", t2}, {"S_TAREA", "T2"},
                                        {"FECHA", Dia(2025, 1, 10)}});
  struct Caso {
    int tarea;  // 0 none chosen
    int filas;
  };
  for (const Caso& caso : {Caso{0, 1}, Caso{t1_, 1}, Caso{t2, 1}}) {
    SCOPED_TRACE(caso.tarea);
    TFiltroListaManttoEqui d(ctx());
    d.ElegirEquipos(1);
    d.ElegirTipoTarea(0);
    d.ElegirTarea(caso.tarea);
    // Both machines are chosen, yet one row is expected: R1 is the one record with tasks, so a
    // by-task report drops E-0100's other record and E-0200's even when no particular task is
    // picked.
    const auto pies = PiesManttoEqui(d, e1_);
    EXPECT_EQ(d.Filas(), caso.filas);
    // R1's full cost, whichever task was chosen: it is not split between T1 and T2, nor counted
    // twice, which would give 689.70. The other 72.60 of E-0100's 417.45 belongs to the record
    // without tasks.
    EXPECT_EQ(TotalesPie(pies, TNivelPieEqui::Vehiculo),
              (std::vector<std::pair<QString, double>>{{"E-0100", 344.85}}));
    EXPECT_EQ(TotalesPie(pies, TNivelPieEqui::Informe),
              (std::vector<std::pair<QString, double>>{{"", 344.85}}));
  }
  // The period also applies to the task rows' own dates: T1 dated before
  // it leaves R1 out of T1's report, T2 within it keeps R1.
  Cambiar("TareasMttoEquiRealizadas", std::stoi(Textos("TareasMttoEquiRealizadas", "CODIGO", " Where S_Tarea = 'T1'")[0]),
          {{"FECHA", Dia(2024, 12, 1)}});
  for (const Caso& caso : {Caso{t1_, 0}, Caso{t2, 1}}) {
    TFiltroListaManttoEqui d(ctx());
    d.ElegirEquipos(1);
    d.ElegirTipoTarea(0);
    d.ElegirTarea(caso.tarea);
    // The period holds 10/01/2025, the date of T2, but not 01/12/2024, the new date of T1.
    d.CambiarDesde("01/01/2025");
    d.CambiarHasta("31/03/2025");
    common::TRespuestasSimuladas respuestas;
    // The result is left unchecked because the two cases end differently: T1 stages nothing, T2
    // stages R1. The row count below tells them apart.
    d.Aceptar(e1_);
    EXPECT_EQ(d.Filas(), caso.filas);
  }
}

// Two ways to end with nothing: no machine (code 0) while only the current one is asked for, and a
// machine whose records all fall before the period. The next-maintenance choice changes the text
// of the message.
TEST_F(InformeManttoEquiTest, NoMachineOrNoRecordsPrintsNothing) {
  struct Caso {
    int equipos;
    int equipo;
    bool prox;
    const char* mensaje;
  };
  for (const Caso& caso : {Caso{0, 0, false, "No hay datos para Imprimir"},
                           Caso{0, 0, true, "No hay datos para listar"},
                           Caso{1, e1_, false, "No hay datos para Imprimir"}}) {
    SCOPED_TRACE(caso.mensaje);
    TFiltroListaManttoEqui d(ctx());
    d.ElegirEquipos(caso.equipos);
    d.ElegirProxMantto(caso.prox);
    if (caso.equipos == 1) d.CambiarDesde("01/01/2026");
    common::TRespuestasSimuladas respuestas;
    EXPECT_EQ(d.Aceptar(caso.equipo), TFiltroListaManttoEqui::TResultado::SinDatos);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, QString::fromUtf8(caso.mensaje));
    // Nothing may stay staged after a failed Aceptar, or a later print could pick up rows of an
    // earlier choice.
    EXPECT_EQ(Contar("ListaManttoEqui", {}, calc::TBase::Local), 0);
  }
}

TEST_F(InformeManttoEquiTest, PdfHoldsTheMachinesRecordsAndTotals) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  TFiltroListaManttoEqui d(ctx());
  d.ElegirEquipos(1);
  common::TRespuestasSimuladas respuestas;
  ASSERT_EQ(d.Aceptar(e1_), TFiltroListaManttoEqui::TResultado::Informe);
  const QString ruta = QDir(QString::fromStdString(carpeta_)).filePath("mantto_equi.pdf");
  QString error;
  ASSERT_TRUE(d.Informe().ExportPdf(ruta, &error)) << error.toStdString();
  // Runs of blanks and line breaks become one space, so the checks don't depend on the column
  // layout. The expected texts go through the same step, which also drops the leading blank of \"
  // MANO DE OBRA\".
  const QString texto = report_test::PdfText(ruta).simplified();
  for (const char* esperado :
       {"Tareas de Mantenimiento de Equipos", "NORTE SL", "SUR SA", "Código E-0100", "Tipo equipo", "CARRETILLA",
        "10/01/2025", "FAC-2025-000123", "TALLER NORTE", "1.250,00", "T1", " MANO DE OBRA", "MATERIALES EMPLEADOS",
        "TRABAJOS EXTERNOS", "Totales Equipo", "Total Equipo:", "417,45", "108,90", "Total Empresa:", "Total:",
        "526,35"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado).simplified())) << esperado << "\n" << texto.toStdString();
}

// The page's "Imprimir" opens the dialog: Aceptar waits for the machines'
// choice, a task kind enables its combo and disables "Prox. Mantto", and
// Aceptar previews while the dialog stays open.
TEST_F(InformeManttoEquiTest, ThePagesPrintOpensTheDialogWhichPreviewsAndStaysOpen) {
  TFormManttoEqui w(ctx(), ini_);
  w.show();
  ASSERT_TRUE(w.findChild<QToolButton*>("AccionImprimir")->isEnabled());
  // Each flag starts at the opposite of the value expected below, so the test fails if the dialog
  // never opens and the callback never runs.
  bool aceptarAlAbrir = true, comboTarea = false, proxHabilitado = true;
  int vistas = 0, paginas = 0;
  // The callback runs in place of the modal loop: it gets the window that would be shown, works
  // its buttons, and its return value ends the dialog.
  common::TModalesSimulados dialogo([&](common::tFormBase& ventana) {
    auto& d = static_cast<TFormFiltroListaManttoEqui&>(ventana);
    // Replaces the preview with a counter, so that the number of previews and their pages can be
    // checked without a preview window.
    d.Previsualizar = [&](const platform::report::PreparedReport& informe) {
      ++vistas;
      paginas = informe.PageCount();
    };
    aceptarAlAbrir = d.BtnAceptar->isEnabled();
    // Has to come before the click on Aceptar: Qt ignores click() on a disabled button, and this
    // choice is what enables it.
    d.Opciones->button(1)->click();
    d.RgTareas->button(0)->click();
    comboTarea = d.findChild<QComboBox*>("CbTareasMantto")->isEnabled();
    proxHabilitado = d.RgProxMantto->button(0)->isEnabled();
    d.BtnAceptar->click();
    // That this still works after the preview shows the dialog is open. Clearing undoes both rules
    // seen above: Aceptar waits for a choice again and the next-maintenance buttons are free.
    d.findChild<QPushButton*>("BtnLimpiar")->click();
    EXPECT_FALSE(d.BtnAceptar->isEnabled());
    EXPECT_TRUE(d.RgProxMantto->button(0)->isEnabled());
    return static_cast<int>(QDialog::Rejected);
  });
  w.Imprimir();
  EXPECT_EQ(dialogo.Mostrados(), QStringList{"FormFiltroListaManttoEqui"});
  EXPECT_FALSE(aceptarAlAbrir);
  EXPECT_TRUE(comboTarea);
  EXPECT_FALSE(proxHabilitado);
  EXPECT_EQ(vistas, 1);
  EXPECT_GT(paginas, 0);
  EXPECT_EQ(Contar("ListaManttoEqui", {}, calc::TBase::Local), 1);  // R1, the record with a task

  // Opened again: empty, whatever the first opening chose.
  common::TModalesSimulados otra([&](common::tFormBase& ventana) {
    auto& d = static_cast<TFormFiltroListaManttoEqui&>(ventana);
    // QButtonGroup gives -1 when no button is checked.
    EXPECT_EQ(d.Opciones->checkedId(), -1);
    EXPECT_EQ(d.RgTareas->checkedId(), -1);
    EXPECT_FALSE(d.BtnAceptar->isEnabled());
    EXPECT_FALSE(d.findChild<QComboBox*>("CbTareasMantto")->isEnabled());
    return static_cast<int>(QDialog::Rejected);
  });
  w.Imprimir();
  EXPECT_EQ(otra.Mostrados(), QStringList{"FormFiltroListaManttoEqui"});
}

TEST_F(InformeManttoEquiTest, DialogRulesAndPeriod) {
  TFiltroListaManttoEqui d(ctx());
  EXPECT_FALSE(d.AceptarHabilitado());
  d.ElegirEquipos(1);
  EXPECT_TRUE(d.AceptarHabilitado());
  d.ElegirProxMantto(true);
  EXPECT_TRUE(d.ProxMantto());
  // A task kind clears and disables the next-maintenance choice.
  d.ElegirTipoTarea(1);
  EXPECT_FALSE(d.ProxMantto());
  EXPECT_FALSE(d.ProxManttoHabilitado());
  EXPECT_TRUE(d.OtraTareaHabilitada());
  d.ElegirOtraTarea(5);
  d.ElegirTipoTarea(0);
  // Changing the task kind drops the 5 chosen under the other kind, so a hidden choice can't go on
  // filtering the report.
  EXPECT_EQ(d.CriteriosInforme().OtraTarea, 0);
  d.ElegirSecciones(0);
  EXPECT_TRUE(d.CriteriosInforme().ManoObra);
  EXPECT_FALSE(d.CriteriosInforme().Materiales);
  // The period: either date; "Hasta" typed before "Desde" leaves only the
  // " Del " text, "Desde" before "Hasta" both. An incomplete text clears
  // its date, an impossible one keeps it.
  d.CambiarHasta("31/03/2025");
  // The text starts with a blank because it is appended to the report's title as it stands.
  EXPECT_EQ(d.TextoPeriodo(), QStringLiteral(" Al 31/03/2025"));
  d.CambiarDesde("01/01/2025");
  EXPECT_EQ(d.TextoPeriodo(), QStringLiteral(" Del 01/01/2025"));
  EXPECT_EQ(OpcionesInformeManttoEqui(ctx(), d.CriteriosInforme(), true).Titulo,
            QStringLiteral("Tareas de Mantenimiento Del 01/01/2025"));
  // Typing the same date again is enough to bring back the second half, because \"Desde\" is now
  // set when \"Hasta\" is entered.
  d.CambiarHasta("31/03/2025");
  EXPECT_EQ(d.TextoPeriodo(), QStringLiteral(" Del 01/01/2025 Al 31/03/2025"));
  d.QuitarDesde();
  EXPECT_EQ(d.TextoPeriodo(), QStringLiteral(" Al 31/03/2025"));
  {
    // A scope of its own, so that the one message counted is the one for 31 February.
    common::TRespuestasSimuladas respuestas;
    d.CambiarDesde("31/02/2025");
    EXPECT_EQ(respuestas.Mostrados().size(), 1u);
  }
  d.CambiarDesde("01/01/2025");
  d.CambiarHasta("31/__/____");
  EXPECT_EQ(d.TextoPeriodo(), QStringLiteral(" Del 01/01/2025"));
  EXPECT_EQ(OpcionesInformeManttoEqui(ctx(), d.CriteriosInforme(), false).Titulo,
            QStringLiteral("Tareas de Mantenimiento de Equipos Del 01/01/2025"));
  // Back to the opening state: no machines chosen, no dates, and both sections, although labour
  // alone was selected above.
  d.Limpiar();
  EXPECT_FALSE(d.AceptarHabilitado());
  EXPECT_FALSE(d.Criterios().Desde.isValid());
  EXPECT_TRUE(d.CriteriosInforme().ManoObra && d.CriteriosInforme().Materiales);
  EXPECT_TRUE(d.ProxManttoHabilitado());
}

}  // namespace
}  // namespace equipos::testing
