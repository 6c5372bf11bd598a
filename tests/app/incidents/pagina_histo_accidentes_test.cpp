// The accident history screen's own rules: the settings it restores and
// writes (criteria, order, pages), what it shows of the current history
// accident (texts, line amounts from the history lines, total, the
// archived vehicle's line, the scanned documents) and the deletion by
// vehicle within the screen's filter.
#include <gtest/gtest.h>

#include "app/incidents/historico_incidencias.h"
#include "app/incidents/pagina_histo_accidentes.h"
#include "common/controles_fecha.h"
#include "platform/ini_file.h"
#include "tests/app/incidents/incidencias_fixture.h"

namespace incidencias::testing {
namespace {

class PaginaHistoAccidentesTest : public IncidenciasTest {
 protected:
  // Two accidents of the vehicle in history, the example's (1/3/2025, with
  // its three lines) and a later one of another driver and workshop.
  void Archivar() {
    a_ = Ejemplo();
    b_ = Insertar("Accidentes", {{"MATRICULA", v_}, {"FECHA", calc::DiaMotor(QDate(2025, 6, 1))},
                                 {"CONDUCTOR", conductor_}, {"S_CONDUCTOR", "ANA RUIZ"}, {"FACTURA", "F-2"},
                                 {"TOTAL", 100.0}, {"DESCRIPCION", "ROCE EN RAMPA"},
                                 {"ANVERSO", (QString::fromStdString(carpeta_) + "/falta.pdf").toStdString()}});
    TCriteriosHisto c;
    c.Seleccion = 0;
    ASSERT_EQ(PasarAccidentesHistorico(ctx(), v_, c).Registros, 2);
  }
  QString Ini(const char* clave) {
    return platform::TIniFile(estado().RutaConfigIni()).ReadString("HistoAcciVehi", clave, "<none>");
  }
  void Guardar(const char* clave, const QString& valor) {
    platform::TIniFile(estado().RutaConfigIni()).WriteString("HistoAcciVehi", clave, valor);
  }

  app::lists::TPageState estado_pagina_{"FormHistoAccidentes"};
  int a_ = 0, b_ = 0;
};

// A date criterion cleared in an older settings file (the day-zero date or
// a blank masked date) is no criterion: the history still lists every
// archived accident instead of none.
TEST_F(PaginaHistoAccidentesTest, AClearedSavedDateIsNoCriterion) {
  common::TRespuestasSimuladas respuestas;
  Archivar();
  for (const QString& vacia : {QStringLiteral("30/12/1899"), QStringLiteral("  /  /    ")}) {
    Guardar("FechaDel", vacia);
    Guardar("FechaAl", vacia);
    TPaginaHistoAccidentes pagina(ctx(), estado_pagina_);
    pagina.Mostrar();
    EXPECT_FALSE(pagina.Criterios().Desde.isValid()) << vacia.toStdString();
    EXPECT_FALSE(pagina.Criterios().Hasta.isValid()) << vacia.toStdString();
    EXPECT_EQ(pagina.Accidentes().size(), 2u) << vacia.toStdString();
  }
}

TEST_F(PaginaHistoAccidentesTest, OpensWithTheSavedCriteriaOrderAndPagesAndWritesThemBack) {
  common::TRespuestasSimuladas respuestas;
  Archivar();
  // A saved driver criterion with empty dates; an order and the pages.
  Guardar("Conductor", QString::number(conductor_));
  Guardar("FechaDel", "");
  Guardar("FechaAl", "");
  Guardar("OrdenIndice", "Orden_Factura");
  Guardar("PagDatosActiva", "1");
  Guardar("PagVehiPropio", "5");
  Guardar("PagVehiContrario", "9");  // out of range: the last one
  Guardar("Ancho", "900");             // beyond the panel's widest
  TPaginaHistoAccidentes pagina(ctx(), estado_pagina_);
  pagina.Mostrar();
  // The layout within its bounds: nothing saved gives the smallest.
  EXPECT_EQ(pagina.AnchoVehiculos(), 580);
  EXPECT_EQ(pagina.AltoDatos(), 275);
  EXPECT_EQ(pagina.Tamano().ancho, 903);
  EXPECT_EQ(pagina.Tamano().alto, 637);
  pagina.CambiarAltoDatos(320);
  pagina.CambiarTamano({700, 1000});
  EXPECT_EQ(Ini("Alto"), "320");
  EXPECT_EQ(Ini("FormAncho"), "1000");
  EXPECT_EQ(estado().PantallaActual, 83);
  EXPECT_EQ(pagina.Criterios().Otro(kConductor), conductor_);
  EXPECT_FALSE(pagina.Criterios().Desde.isValid());
  ASSERT_EQ(pagina.Accidentes().size(), 1u);
  EXPECT_EQ(pagina.Accidentes()[0].Factura, "F-2");
  EXPECT_EQ(pagina.Orden(), "Orden_Factura");
  EXPECT_EQ(pagina.PaginaDatos(), 1);
  EXPECT_EQ(pagina.PaginaPropio(), 5);
  EXPECT_EQ(pagina.PaginaContrario(), 3);
  EXPECT_TRUE(estado_pagina_.HintRejilla("GridHistoAcciVehi").startsWith("Filtro aplicado:"));
  // The filter removed: every accident, the criteria saved as none.
  pagina.QuitarFiltro();
  EXPECT_EQ(pagina.Accidentes().size(), 2u);
  EXPECT_EQ(Ini("Conductor"), "0");
  EXPECT_EQ(Ini("FechaDel"), "");
  // A filter accepted is saved as codes and short dates.
  TCriteriosHisto c;
  c.Desde = QDate(2025, 5, 1);
  c.Taller = taller_;
  pagina.AplicarFiltro(c);
  EXPECT_EQ(Ini("FechaDel"), "01/05/2025");
  EXPECT_EQ(Ini("Taller"), QString::number(taller_));
  EXPECT_TRUE(pagina.Accidentes().empty());
  pagina.QuitarFiltro();
  // Title clicks: a sorting column orders the list and is saved; another
  // one keeps the order, saved again.
  pagina.ClicTitulo("FECHA");
  EXPECT_EQ(Ini("OrdenIndice"), "Orden_Fecha");
  ASSERT_EQ(pagina.Accidentes().size(), 2u);
  EXPECT_EQ(pagina.Accidentes()[0].CodAccidente, a_);
  Guardar("OrdenIndice", "");
  pagina.ClicTitulo("COMUNICADO");
  EXPECT_EQ(pagina.Orden(), "Orden_Fecha");
  EXPECT_EQ(Ini("OrdenIndice"), "Orden_Fecha");
  // The pages are saved as they change.
  pagina.CambiarPaginaDatos(0);
  pagina.CambiarPaginaPropio(7);
  pagina.CambiarPaginaContrario(2);
  EXPECT_EQ(Ini("PagDatosActiva"), "0");
  EXPECT_EQ(Ini("PagVehiPropio"), "7");
  EXPECT_EQ(Ini("PagVehiContrario"), "2");
}

TEST_F(PaginaHistoAccidentesTest, ShowsTheCurrentAccidentWithItsHistoryLinesAndDocuments) {
  common::TRespuestasSimuladas respuestas;
  Archivar();
  const auto archivado = Textos("HistoMatriculas", "CODIGO", Donde("Cod_Matri", v_));
  ASSERT_EQ(archivado.size(), 1u);
  Cambiar("HistoMatriculas", std::stoi(archivado.front()), {{"S_TIPOVEHI", "CAMION"}});
  TPaginaHistoAccidentes pagina(ctx(), estado_pagina_);
  pagina.Mostrar();
  ASSERT_EQ(pagina.Accidentes().size(), 2u);
  const double total = pagina.Accidentes()[0].Total + pagina.Accidentes()[1].Total;
  EXPECT_EQ(estado_pagina_.Texto("LblImporteTotal"), "Total: " + common::FormatearImporte(total));
  EXPECT_EQ(estado_pagina_.Texto("PnlNumReg"), "2");
  EXPECT_TRUE(estado_pagina_.Texto("PnlInfo").startsWith(" Accidentes - ")) << estado_pagina_.Texto("PnlInfo").toStdString();
  EXPECT_TRUE(estado_pagina_.Texto("PnlInfo").contains("CAMION"));
  // The example accident: its amounts come from its lines in history.
  const TFilaAccidente& ejemplo = pagina.Accidentes()[0].CodAccidente == a_ ? pagina.Accidentes()[0]
                                                                            : pagina.Accidentes()[1];
  pagina.ElegirAccidente(ejemplo.Codigo);
  EXPECT_EQ(estado_pagina_.Texto("LblHorasMob"), "2,50");
  EXPECT_EQ(estado_pagina_.Texto("LblTotalMob"), "54,45");
  EXPECT_EQ(estado_pagina_.Texto("LblImporteAcci"), common::FormatearImporte(ejemplo.Total));
  EXPECT_FALSE(estado_pagina_.AccionHabilitada("AccionDocEscaneadoA"));
  EXPECT_FALSE(estado_pagina_.AccionHabilitada("AccionDocEscaneadoR"));
  // The other one: its texts, a front document whose file is gone.
  const int otro = ejemplo.Codigo == pagina.Accidentes()[0].Codigo ? pagina.Accidentes()[1].Codigo
                                                                    : pagina.Accidentes()[0].Codigo;
  pagina.ElegirAccidente(otro);
  EXPECT_EQ(estado_pagina_.Texto("MemoDescripcion"), "ROCE EN RAMPA");
  EXPECT_EQ(estado_pagina_.Texto("LblHorasMob"), "");
  EXPECT_TRUE(estado_pagina_.AccionHabilitada("AccionDocEscaneadoA"));
  EXPECT_TRUE(pagina.Documento(true).isEmpty());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No encuentro el fichero");
  // An existing file opens.
  const QString doc = Fichero("docs/parte.pdf");
  Cambiar("HistoAccidentes", otro, {{"REVERSO", doc.toStdString()}});
  pagina.AplicarFiltro({});
  pagina.ElegirAccidente(otro);
  EXPECT_TRUE(estado_pagina_.AccionHabilitada("AccionDocEscaneadoR"));
  EXPECT_EQ(pagina.Documento(false), doc);
}

// "Registros de Matrícula Seleccionada" under a filter deletes the
// vehicle's accidents that match it, each with its lines; the others stay.
TEST_F(PaginaHistoAccidentesTest, DeletingTheVehiclesRecordsKeepsWhatTheFilterLeavesOut) {
  common::TRespuestasSimuladas respuestas;
  Archivar();
  TPaginaHistoAccidentes pagina(ctx(), estado_pagina_);
  pagina.Mostrar();
  TCriteriosHisto c;
  c.Hasta = QDate(2025, 4, 1);
  pagina.AplicarFiltro(c);
  ASSERT_EQ(pagina.Accidentes().size(), 1u);
  respuestas.EnCola({0});
  EXPECT_TRUE(pagina.EliminarVehiculo());
  EXPECT_EQ(Contar("HistoAccidentes", Donde("Cod_Accidente", a_)), 0);
  for (const char* t : {"HistoHorRepAcci", "HistoRepuAcci", "HistoRepExtAcci"}) {
    EXPECT_EQ(Contar(t), 0) << t;
  }
  EXPECT_EQ(Contar("HistoAccidentes", Donde("Cod_Accidente", b_)), 1);
  EXPECT_TRUE(pagina.Accidentes().empty());
  pagina.QuitarFiltro();
  EXPECT_EQ(pagina.Accidentes().size(), 1u);
  EXPECT_EQ(estado_pagina_.Texto("LblImporteTotal"), "Total: 100,00");
}

}  // namespace
}  // namespace incidencias::testing
