// Fines and the documents linked to them: the driver's identification, the
// DOC_VIN flag kept with the documents in one transaction, deleting a fine
// with its documents, a path that names no file, and the move to history.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/incidents/editor_multas.h"
#include "app/incidents/historico_incidencias.h"

#include "tests/app/incidents/incidencias_fixture.h"

namespace incidencias::testing {
namespace {

// Drives the fine and linked-document editors the way the dialogs do and reads the tables back
// after each step. The editors take a mode number: 1 adds, 2 edits and 3 deletes, the last two
// with the code of an existing record. Each test keeps a TRespuestasSimuladas alive, which records
// the messages shown and supplies the answers queued for questions, so an answer must be queued
// before the Aceptar that asks. Multa and Documento prepare the data, and the tests then check the
// rows, the DOC_VIN flag and what remains after a refusal or failure.
class MultasTest : public IncidenciasTest {
 protected:
  // Fills in the file number and the driver besides the date, because Aceptar stays disabled
  // without them.
  int Multa(int vehiculo, const QDate& fecha, double importe) {
    TEditorMultas ed(ctx(), 1, vehiculo);
    ed.Mostrar();
    ed.Datos.Fecha = fecha;
    ed.Datos.Expediente = "EXP-1";
    ed.Datos.Importe = importe;
    ed.ElegirConductor(conductor_);
    EXPECT_TRUE(ed.AceptarHabilitado());
    EXPECT_TRUE(ed.Aceptar());
    return ed.Multa();
  }
  // Returns the outcome unchecked, since several tests expect the document to be refused.
  bool Documento(int multa, const QString& ruta, calc::CalcContext* c = nullptr) {
    TEditorDocVinc ed(c ? *c : ctx(), 1, multa);
    ed.Mostrar();
    ed.Documento = ruta;
    return ed.Aceptar();
  }
  // The caller queues the answer to the delete question first.
  bool QuitarDocumento(int multa, int documento) {
    TEditorDocVinc ed(ctx(), 3, multa, documento);
    ed.Mostrar();
    return ed.Aceptar();
  }
};

TEST_F(MultasTest, FineTakesTheDriversIdentificationAndTheVehicle) {
  common::TRespuestasSimuladas respuestas;
  // Changed before the editor is opened, because the new fine takes its TITULAR from the vehicle's
  // owner.
  Cambiar("Matriculas", v_, {{"PROPIETARIO", "TRANSPORTES SUR SL"}});
  TEditorMultas ed(ctx(), 1, v_);
  ed.Mostrar();
  EXPECT_EQ(ed.Titulo(), "Añadir Multa");
  ed.Datos.Fecha = QDate(2025, 4, 2);
  EXPECT_FALSE(ed.AceptarHabilitado());  // no driver, no file number yet
  ed.ElegirConductor(conductor_);
  ed.Datos.Expediente = "EXP-77";
  EXPECT_TRUE(ed.AceptarHabilitado());
  ed.Datos.Importe = 200;
  ASSERT_TRUE(ed.Aceptar());
  const int m = ed.Multa();
  // The driver has a passport and no other identification, so the passport number fills S_NIF.
  EXPECT_EQ(Texto("Multas", m, "S_NIF"), "X1234567");
  EXPECT_EQ(Texto("Multas", m, "S_CONDUCTOR"), "ANA RUIZ");
  EXPECT_EQ(Texto("Multas", m, "S_MATRICULA"), "1234-BCD");
  EXPECT_EQ(Texto("Multas", m, "TITULAR"), "TRANSPORTES SUR SL");
  EXPECT_NEAR(Num("Multas", m, "IMPORTE"), 200, 1e-9);

  TEditorMultas editar(ctx(), 2, v_, m);
  editar.Mostrar();
  EXPECT_FALSE(editar.AceptarHabilitado());
  editar.Datos.Notas = "Recurrida";
  EXPECT_TRUE(editar.AceptarHabilitado());
  // Putting the notes back as they were disables Aceptar again: it depends on a difference from
  // the loaded values, not on whether something was ever typed.
  editar.Datos.Notas.clear();
  EXPECT_FALSE(editar.AceptarHabilitado());
}

TEST_F(MultasTest, DocumentsKeepTheFinesFlag) {
  common::TRespuestasSimuladas respuestas;
  const int m = Multa(v_, QDate(2025, 4, 2), 200);
  ASSERT_TRUE(Documento(m, Fichero("puesto1/Documentos/denuncia.pdf")));
  ASSERT_TRUE(Documento(m, Fichero("puesto1/Documentos/recurso.pdf")));
  EXPECT_EQ(Texto("Multas", m, "DOC_VIN"), "X");
  const auto docs = DocumentosMulta(ctx(), m);
  ASSERT_EQ(docs.size(), 2u);
  respuestas.EnCola({0});
  ASSERT_TRUE(QuitarDocumento(m, docs[0].Codigo));
  // One document is still linked, so the flag stays. Only removing the last one clears it, and it
  // goes back to null rather than to an empty text.
  EXPECT_EQ(Texto("Multas", m, "DOC_VIN"), "X");
  respuestas.EnCola({0});
  ASSERT_TRUE(QuitarDocumento(m, docs[1].Codigo));
  EXPECT_TRUE(EsNulo("Multas", m, "DOC_VIN"));
  EXPECT_EQ(Contar("DocVinc"), 0);
}

TEST_F(MultasTest, DocumentPathsThatNameNoStorableFileAreRefused) {
  common::TRespuestasSimuladas respuestas;
  const int m = Multa(v_, QDate(2025, 4, 2), 200);
  // The name has 244 characters, few enough for usual file systems to create it, but even counted
  // from "Documentos/" the path reaches 11 + 244 = 255, over the 250 admitted.
  const QString largo = Fichero("puesto1/Documentos/" + QString(240, 'd') + ".pdf");
  struct TCaso {
    QString ruta;
    const char* mensaje;
  };
  // Only the first path names no file. The others exist on disk, so they are refused for their
  // length or for a character: a letter outside Windows-1252 and a tab.
  for (const TCaso& c : {TCaso{QString::fromStdString(carpeta_) + "/no_existe.pdf", "No encuentro el fichero"},
                         TCaso{largo, "La ruta es demasiado larga: admite 250 caracteres."},
                         TCaso{Fichero(QStringLiteral("puesto1/Documentos/multa_ł.pdf")),
                               "El nombre del fichero tiene caracteres no admitidos"},
                         TCaso{Fichero(QStringLiteral("puesto1/Documentos/multa\tabril.pdf")),
                               "El nombre del fichero tiene caracteres no admitidos"}}) {
    SCOPED_TRACE(c.ruta.toStdString());
    EXPECT_FALSE(Documento(m, c.ruta));
    EXPECT_EQ(respuestas.Mostrados().back().texto, c.mensaje);
    // The fine's own document is refused with the same words and left as it was.
    TEditorMultas ed(ctx(), 2, v_, m);
    ed.Mostrar();
    EXPECT_FALSE(ed.ElegirAnverso(c.ruta));
    EXPECT_EQ(respuestas.Mostrados().back().texto, c.mensaje);
    EXPECT_TRUE(ed.Datos.Anverso.isEmpty());
  }
  EXPECT_EQ(Contar("DocVinc"), 0);
  EXPECT_TRUE(EsNulo("Multas", m, "DOC_VIN"));
}

// A fine another workstation holds: the document row is not written either.
TEST_F(MultasTest, FineHeldElsewhereWritesNoDocument) {
  common::TRespuestasSimuladas respuestas;
  const int m = Multa(v_, QDate(2025, 4, 2), 200);
  calc::TTabla otra(ctx2(), calc::TBase::Principal, "Multas");
  ASSERT_TRUE(otra->Locate("CODIGO", m));
  // Edit holds the fine's row for the second workstation until Cancel. Adding a document must also
  // write the flag on that row, so the whole addition fails.
  otra->Edit();
  EXPECT_FALSE(Documento(m, Fichero("puesto1/Documentos/denuncia.pdf")));
  // Position 0 means that the message begins with these words; what follows them is not checked.
  EXPECT_EQ(respuestas.Mostrados().back().texto.toStdString().find("Error al AÑADIR registro."), 0u);
  otra->Cancel();
  EXPECT_EQ(Contar("DocVinc"), 0);
  EXPECT_TRUE(EsNulo("Multas", m, "DOC_VIN"));
}

TEST_F(MultasTest, DeletingAFineTakesItsDocumentsInOneTransaction) {
  common::TRespuestasSimuladas respuestas;
  const int m = Multa(v_, QDate(2025, 4, 2), 200);
  const int otra = Multa(v_, QDate(2025, 4, 3), 90);
  ASSERT_TRUE(Documento(m, Fichero("puesto1/Documentos/denuncia.pdf")));
  ASSERT_TRUE(Documento(otra, Fichero("puesto1/Documentos/otra.pdf")));
  {
    TEditorMultas ed(ctx(), 3, v_, m);
    ed.Mostrar();
    // Throws once the documents have been deleted. Aceptar has to return false instead of letting
    // the exception out, and both the document and the fine must still be there, which shows that
    // the deletion was undone.
    ed.TrasBorrarDocumentos = [] { throw std::runtime_error("disk full"); };
    respuestas.EnCola({0});
    EXPECT_FALSE(ed.Aceptar());
    EXPECT_EQ(Contar("DocVinc", Donde("Cod_Multa", m)), 1);
    EXPECT_EQ(Contar("Multas", Donde("Codigo", m)), 1);
  }
  // A new editor repeats the deletion without the failure. The other fine's document checks that
  // only rows of this fine are taken.
  TEditorMultas ed(ctx(), 3, v_, m);
  ed.Mostrar();
  respuestas.EnCola({0});
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Contar("Multas", Donde("Codigo", m)), 0);
  EXPECT_EQ(Contar("DocVinc", Donde("Cod_Multa", m)), 0);
  EXPECT_EQ(Contar("DocVinc", Donde("Cod_Multa", otra)), 1);
}

TEST_F(MultasTest, MoveToHistoryTakesTheDocumentsAlong) {
  common::TRespuestasSimuladas respuestas;
  const int m = Multa(v_, QDate(2025, 4, 2), 200);
  const int posterior = Multa(v_, QDate(2025, 6, 1), 50);
  ASSERT_TRUE(Documento(m, Fichero("puesto1/Documentos/denuncia.pdf")));
  ASSERT_TRUE(Documento(m, Fichero("puesto1/Documentos/recurso.pdf")));
  TCriteriosHisto c;
  c.Seleccion = 0;
  // Falls between the two fines: the one of 2 April moves to history and the one of 1 June stays.
  c.Hasta = QDate(2025, 5, 1);
  const TResultadoHistoIncidencias r = PasarMultasHistorico(ctx(), v_, c);
  // Counts fines, not rows: two documents moved along and the result is still 1.
  EXPECT_EQ(r.Registros, 1);
  EXPECT_EQ(Contar("HistoMultas", Donde("Cod_Multa", m)), 1);
  EXPECT_EQ(Contar("HistoDocVin", Donde("Cod_Multa", m)), 2);
  EXPECT_EQ(Contar("Multas", Donde("Codigo", m)), 0);
  EXPECT_EQ(Contar("DocVinc"), 0);
  EXPECT_EQ(Contar("Multas", Donde("Codigo", posterior)), 1);
  // The vehicle gets its archive row even though one of its fines remains in the current table.
  EXPECT_EQ(Contar("HistoMatriculas", Donde("Cod_Matri", v_)), 1);
  // Deleting from the history takes the documents too.
  EXPECT_EQ(BorrarHistoMultas(ctx(), CondicionMultas(v_, {})), 1);
  EXPECT_EQ(Contar("HistoMultas"), 0);
  EXPECT_EQ(Contar("HistoDocVin"), 0);
}

}  // namespace
}  // namespace incidencias::testing
