// "Listado de Multas": the staged rows (every field of the fine and its
// code), the criteria, nothing to list, and the printed report with each
// fine's linked documents.
#include <gtest/gtest.h>

#include <QDir>

#include "app/incidents/editor_multas.h"
#include "app/incidents/historico_incidencias.h"
#include "app/incidents/informe_multas.h"
#include "tests/app/incidents/incidencias_fixture.h"
#include "tests/platform/report_test_support.h"

namespace incidencias::testing {
namespace {

// Checks the fines report from staging to print. Fines are created through the real editor, then
// LlenarListaMultas fills the local table ListaMultas by criteria, and GenerarInformeMultas
// returns a prepared report or an empty optional. The second test repeats this on archived fines
// and also prints the list of documents linked to one fine. Text checks need a PDF exported to the
// test's folder and read back with pdftotext, so they come last and are skipped where that tool is
// absent.
class InformeMultasTest : public IncidenciasTest {
 protected:
  // Goes through TEditorMultas as a user would, so the fine passes the editor's own acceptance. It
  // uses EXPECT because ASSERT cannot be used in a function that returns a value; the returned
  // code identifies the fine in later queries.
  int MultaInforme(int vehiculo, const QDate& fecha, const char* expediente, double importe) {
    TEditorMultas ed(ctx(), 1, vehiculo);
    ed.Mostrar();
    ed.Datos.Fecha = fecha;
    ed.Datos.Expediente = expediente;
    ed.Datos.Importe = importe;
    ed.ElegirConductor(conductor_);
    EXPECT_TRUE(ed.Aceptar());
    return ed.Multa();
  }
};

TEST_F(InformeMultasTest, FinesPrintByVehicleWithTheirDocuments) {
  common::TRespuestasSimuladas respuestas;
  const int m = MultaInforme(v_, QDate(2025, 4, 2), "EXP-77", 200);
  MultaInforme(v_, QDate(2025, 6, 1), "EXP-78", 90);
  const int w = Vehiculo("5678-FGH", 1000);
  MultaInforme(w, QDate(2025, 5, 1), "EXP-79", 60);
  TEditorDocVinc doc(ctx(), 1, m);
  doc.Documento = Fichero("puesto1/Documentos/denuncia.pdf");
  ASSERT_TRUE(doc.Aceptar());

  TCriteriosInformeMultas c;
  // Two criteria leave one fine of three: SoloUno with v_ drops EXP-79 of the other vehicle, and
  // Hasta at 31 May drops EXP-78 of 1 June.
  c.SoloUno = true;
  c.Hasta = QDate(2025, 5, 31);
  ASSERT_EQ(LlenarListaMultas(ctx(), c, v_), 1);
  EXPECT_EQ(Contar("ListaMultas", Donde("Cod_Multa", m), calc::TBase::Local), 1);
  EXPECT_EQ(Textos("ListaMultas", "S_NIF", "", calc::TBase::Local), std::vector<std::string>{"X1234567"});
  c.Hasta = {};
  // All the fines were given conductor_, so this code matches none. Hasta is cleared first, which
  // leaves the driver as the criterion that empties the list; the result is an empty optional and
  // one message.
  c.Conductor = conductor_ + 100;
  EXPECT_FALSE(GenerarInformeMultas(ctx(), c, v_).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");

  TCriteriosInformeMultas todos;
  const auto informe = GenerarInformeMultas(ctx(), todos, v_);
  ASSERT_TRUE(informe.has_value());
  // GTEST_SKIP returns from the test here, so the staging and message checks above still count
  // without the tool.
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  const QString pdf = QDir(carpeta_.c_str()).filePath("multas.pdf");
  QString error;
  ASSERT_TRUE(informe->ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  for (const char* t : {"Listado de Multas", "1234-BCD", "5678-FGH", "EXP-77", "EXP-78", "EXP-79", "200,00",
                        "X1234567", "Documentos Vinculados", "denuncia.pdf"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  }
  // Three fines are printed but one has a document, so a second heading would mean that fines
  // without documents print it too.
  EXPECT_EQ(texto.count(QStringLiteral("Documentos Vinculados")), 1) << texto.toStdString();
}

TEST_F(InformeMultasTest, HistoryFinesAndDocumentListsPrint) {
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  const int m = MultaInforme(v_, QDate(2025, 4, 2), "EXP-77", 200);
  const int w = Vehiculo("5678-FGH", 1000);
  const int otra = MultaInforme(w, QDate(2025, 5, 1), "EXP-79", 60);
  TEditorDocVinc doc(ctx(), 1, m);
  doc.Documento = Fichero("puesto1/Documentos/denuncia.pdf");
  ASSERT_TRUE(doc.Aceptar());
  // The live list of the fine's documents; a fine without any lists nothing.
  const auto vivos = InformeDocumentosVinculados(ctx(), m, false);
  ASSERT_TRUE(vivos.has_value());
  EXPECT_FALSE(InformeDocumentosVinculados(ctx(), otra, false).has_value());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para listar");
  TCriteriosHisto todas;
  todas.Seleccion = 1;
  // Vehicle 0 with Seleccion 1 moves the fines of both vehicles. The report in vivos was prepared
  // before this move and is exported after it, and must still show its document.
  ASSERT_EQ(PasarMultasHistorico(ctx(), 0, todas).Registros, 2);

  // History: the current history vehicle only, or every archived one.
  TCriteriosInformeMultas c;
  c.Historico = true;
  c.SoloUno = true;
  ASSERT_EQ(LlenarListaMultas(ctx(), c, v_), 1);
  EXPECT_EQ(Contar("ListaMultas", Donde("Cod_Multa", m), calc::TBase::Local), 1);
  c.SoloUno = false;
  ASSERT_EQ(LlenarListaMultas(ctx(), c, v_), 2);
  // Falls between the two archived fines: 2 April is dropped and 1 May stays. It is cleared again
  // below so that the printed report holds both.
  c.Desde = QDate(2025, 4, 15);
  ASSERT_EQ(LlenarListaMultas(ctx(), c, v_), 1);
  c.Desde = {};
  const auto informe = GenerarInformeMultas(ctx(), c, v_);
  ASSERT_TRUE(informe.has_value());
  const auto historicos = InformeDocumentosVinculados(ctx(), m, true);
  ASSERT_TRUE(historicos.has_value());
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  // Each report gets its own file name, so one export does not overwrite another in the shared
  // test folder.
  const auto texto_de = [this](const platform::report::PreparedReport& r, const char* nombre) {
    const QString pdf = QDir(carpeta_.c_str()).filePath(nombre);
    QString error;
    EXPECT_TRUE(r.ExportPdf(pdf, &error)) << error.toStdString();
    return report_test::PdfText(pdf);
  };
  QString texto = texto_de(*informe, "histo_multas.pdf");
  for (const char* t : {"Histórico de Multas", "1234-BCD", "5678-FGH", "EXP-77", "EXP-79", "denuncia.pdf"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  }
  texto = texto_de(*vivos, "docs.pdf");
  EXPECT_TRUE(texto.contains("Lostado de Documentos Vinculados")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("DOCUMENTO"));
  EXPECT_TRUE(texto.contains("denuncia.pdf"));
  texto = texto_de(*historicos, "histo_docs.pdf");
  EXPECT_TRUE(texto.contains(QString::fromUtf8("Lostado Histórico de Documentos Vinculados"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QString::fromUtf8("Vehículo: 1234-BCD")));
  EXPECT_TRUE(texto.contains("EXP-77"));
  EXPECT_TRUE(texto.contains("denuncia.pdf"));
}

}  // namespace
}  // namespace incidencias::testing
