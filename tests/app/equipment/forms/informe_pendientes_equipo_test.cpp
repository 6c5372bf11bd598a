// The pending equipment maintenance prints: the list of pending tasks of
// the machines the window lists, and the work order of one machine.
#include <QDir>

#include "app/equipment/informe_pendientes_equipo.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"
#include "tests/platform/report_test_support.h"

namespace equipos::testing {
namespace {

// Fixture for the two pending-maintenance prints. The machines live in Equipos1, the lines of the
// pending window in QManttoEqui and their tasks in QMttoPdteEqui, the last two tied to a machine
// by COD_EQUIPO. The list print takes a machine filter, while the work order takes the code of one
// QManttoEqui line, so fila1_ and fila3_ are not interchangeable with e1_ and e3_.
class InformePendientesEquiTest : public EquiposTest {
 protected:
  void SetUp() override {
    EquiposTest::SetUp();
    // The \"0\" is the state the list test filters on, and the 1000.5 hours come out in the work
    // order as 1.000,50.
    e1_ = Maquina("E1", "0", 1000.5, 1, "TOYOTA", 1, "8FBE");
    // Printed in the work order as the carrying vehicle, apart from the machine's own plate, E1.
    Cambiar("Equipos1", e1_, {{"S_MATRI_VEHI", engine::TValue("1234-BCD")}});
    // State \"2\" keeps this machine and its FILTROS task out of the list filtered by state 0.
    e2_ = Maquina("E2", "2", 200, 1, "TOYOTA", 1, "8FBE");
    e3_ = Maquina("E3", "0", 10, 2, "HIMOINSA", 0, "");
    fila1_ = Pendiente(e1_, "E1", "TOYOTA", "8FBE", "P-77, P-78");
    Tarea(e1_, "ENGRASE", "Faltan 250,00 Horas");
    Tarea(e1_, "CAMBIO ACEITE", "Está pasado 3 días");
    Pendiente(e2_, "E2", "TOYOTA", "8FBE", "");
    Tarea(e2_, "FILTROS", "Caduca Hoy");
    fila3_ = Pendiente(e3_, "E3", "HIMOINSA", "", "");
    sin_filtro_.Estado = -1;
  }
  // Adds a line to the pending window and returns its code. The unit code gets a \"U-\" prefix so
  // that it differs from the plate, and a print that swapped the two would fail.
  int Pendiente(int equipo, const std::string& matricula, const std::string& marca, const std::string& modelo,
                const std::string& pedido) {
    return Insertar("QManttoEqui", {{"COD_EQUIPO", engine::TValue(equipo)},
                                    {"COD_EQUI", engine::TValue("U-" + matricula)},
                                    {"S_EQUIPO", engine::TValue("CARRETILLA")},
                                    {"MATRI_EQUI", engine::TValue(matricula)},
                                    {"S_MARCA_EQUI", engine::TValue(marca)},
                                    {"S_MODELO_EQUI", engine::TValue(modelo)},
                                    {"NUM_PEDIDO", engine::TValue(pedido)}});
  }
  // Tasks hang from the machine, not from its pending line, so a line can exist with no tasks, as
  // E3's does.
  void Tarea(int equipo, const std::string& tarea, const std::string& estado) {
    Insertar("QMttoPdteEqui", {{"COD_EQUIPO", engine::TValue(equipo)},
                               {"S_TAREA", engine::TValue(tarea)},
                               {"ESTADO", engine::TValue(estado)}});
  }
  // Exports the report to the fixture's folder and returns its text with blanks collapsed. Each
  // report needs a file name of its own if a test prints more than one.
  QString Pdf(const platform::report::PreparedReport& informe, const char* nombre) {
    const QString ruta = QDir(QString::fromStdString(carpeta_)).filePath(nombre);
    QString error;
    EXPECT_TRUE(informe.ExportPdf(ruta, &error)) << error.toStdString();
    return report_test::PdfText(ruta).simplified();
  }
  int e1_ = 0, e2_ = 0, e3_ = 0, fila1_ = 0, fila3_ = 0;
  app::shell::TFiltroEquipos sin_filtro_;
};

TEST_F(InformePendientesEquiTest, ElListadoDeTareasSigueElFiltroYPoneLasTareasBajoCadaEquipo) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  app::shell::TFiltroEquipos en_servicio = sin_filtro_;
  en_servicio.Estado = 0;
  const auto informe = InformeTareasPendientesEqui(ctx(), en_servicio);
  ASSERT_TRUE(informe.has_value());
  const QString texto = Pdf(*informe, "tareas_pdtes.pdf");
  for (const char* esperado : {"TAREAS DE MANTENIMIENTO PENDIENTES (Equipos)", "Matrícula: E1", "Código: U-E1",
                               "Marca: TOYOTA", "Modelo: 8FBE", "ENGRASE", "CAMBIO ACEITE", "Matrícula: E3"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  // E2 is in the workshop: neither it nor its task.
  EXPECT_FALSE(texto.contains("E2"));
  EXPECT_FALSE(texto.contains("FILTROS"));
  // E1's tasks print under E1, before E3.
  EXPECT_LT(texto.indexOf("ENGRASE"), texto.indexOf(QString::fromUtf8("Matrícula: E3")));
  // Together with the check above this places ENGRASE between the headings of E1 and E3.
  EXPECT_GT(texto.indexOf("ENGRASE"), texto.indexOf(QString::fromUtf8("Matrícula: E1")));
  // E3, whose tasks have all gone, prints its line last with no task below.
  EXPECT_GT(texto.indexOf(QString::fromUtf8("Matrícula: E3")), texto.indexOf("CAMBIO ACEITE"));
  // One of each: neither task is repeated under E3, which has none of its own.
  EXPECT_EQ(texto.count("ENGRASE") + texto.count("CAMBIO ACEITE"), 2);

  // Nothing listed: the message, no report.
  common::TRespuestasSimuladas respuestas;
  // The machines have states 0, 2 and 0, so filtering by 1 leaves the list empty.
  app::shell::TFiltroEquipos baja = sin_filtro_;
  baja.Estado = 1;
  EXPECT_FALSE(InformeTareasPendientesEqui(ctx(), baja).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No hay datos para listar"));
}

TEST_F(InformePendientesEquiTest, ElParteDeTallerLlevaElEquipoSusTareasYLasCasillasEnBlanco) {
  // One row for the machine, although it has two tasks: the staged list holds the heading data,
  // and the tasks don't multiply it.
  EXPECT_EQ(LlenarListaParteEqui(ctx(), fila1_), 1);
  EXPECT_EQ(Contar("ListaManttoEqui", {}, calc::TBase::Local), 1);
  EXPECT_EQ(Textos("ListaManttoEqui", "NUM_PEDIDO", {}, calc::TBase::Local), std::vector<std::string>{"P-77, P-78"});
  EXPECT_EQ(Textos("ListaManttoEqui", "MARCA_EQUI", {}, calc::TBase::Local), std::vector<std::string>{"TOYOTA"});
  // The list is emptied at every print.
  EXPECT_EQ(LlenarListaParteEqui(ctx(), fila1_), 1);
  // A second fill that appended instead of replacing would give 2 here.
  EXPECT_EQ(Contar("ListaManttoEqui", {}, calc::TBase::Local), 1);

  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  // Takes the code of the pending line, as the fill above does, and returns an empty optional when
  // there is nothing to print.
  const auto parte = GenerarParteTallerEqui(ctx(), fila1_);
  ASSERT_TRUE(parte.has_value());
  const QString texto = Pdf(*parte, "parte.pdf");
  for (const char* esperado :
       {"Parte de trabajo", "HOJA DE TRABAJO Nº: P-77, P-78", "FECHA: 10/01/2024", "EQUIPO: E1", "HORAS: 1.000,50",
        "MARCA Y MODELO: TOYOTA - 8FBE", "VEHICULO PORTADOR: 1234-BCD", "Tareas pendientes", "ENGRASE",
        "CAMBIO ACEITE", "HORAS DE TRABAJO", "H. INICIO", "MATERIALES", "ALBARAN", "PVP"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  // FILTROS belongs to E2, so finding it would mean the tasks were not limited to the machine of
  // the order.
  EXPECT_FALSE(texto.contains("FILTROS"));

  // A machine with no task left still prints its heading.
  const QString sin_tareas = Pdf(*GenerarParteTallerEqui(ctx(), fila3_), "parte3.pdf");
  EXPECT_TRUE(sin_tareas.contains("Tareas pendientes"));
  EXPECT_TRUE(sin_tareas.contains("EQUIPO: E3"));

  // The row gone (deleted meanwhile): the message, nothing previewed.
  common::TRespuestasSimuladas respuestas;
  // No pending line has this code, so the order ends with one message and no report.
  EXPECT_FALSE(GenerarParteTallerEqui(ctx(), 9999).has_value());
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
}

}  // namespace
}  // namespace equipos::testing
