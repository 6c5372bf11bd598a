// The local data backup window: its texts, its error texts, a backup that
// leaves archives and swap markers of the folder alone, and a restore.
#include "schema/forms/form_copia_seg_motor.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "tests/schema/estructura/estructura_fixture.h"

namespace schema::forms {
namespace {

using schema::testing::Contenido;
using schema::testing::Escribir;
using schema::testing::TempFolder;

// The table covers codes 1 to 7, which have a text each, and two codes outside that range, 0 and
// 99, which both fall back to the general text. The second half sends codes through the window's
// component, to show that the same mapping feeds the dialog.
TEST(FormCopiaSegMotorTest, ErrorCodesMapToTheirTexts) {
  const std::vector<std::pair<int, QString>> casos = {
      {1, "Error, no se puede leer fichero"},
      {2, "Error, no se puede escribir fichero"},
      {3, "Error, no se puede leer el archivo copia de seguridad"},
      {4, "Error, no se puede crear el archivo copia de seguridad"},
      {5, "Error, tipo de archivo incorrecto"},
      {6, "Error de compresión"},
      {7, "Error, no se puede crear fichero temporal para guardar los IDs de los ficheros"},
      {0, "Error al realizar la copia de seguridad"},
      {99, "Error al realizar la copia de seguridad"},
  };
  for (const auto& [codigo, texto] : casos) EXPECT_EQ(TextoErrorCopia(codigo), texto) << codigo;

  // The component's errors reach the user through that text.
  TEstadoCopias estado;
  // The error handler is called by hand and no backup is run, so the folder need not exist.
  TFormCopiaSegMotor ventana(estado, "/nonexistent");
  common::TRespuestasSimuladas respuestas;
  // The message passed here does not show up in the expected dialog: code 4 alone decides the
  // text.
  ventana.BackupFile().OnError(4, "No se puede escribir en el archivo");
  // ASSERT rather than EXPECT, because the next lines index the list and must not run on an empty
  // one.
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Realizar Copia de Seguridad");
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "Error, no se puede crear el archivo copia de seguridad");
  // What the error concerns follows on a second line.
  ventana.BackupFile().PonerError(1, "nombre que no se puede restaurar: /datos/a\\nb.dat");
  // The second line of the dialog comes from the detail stored by PonerError, as the message
  // argument is empty here. The same recorder is still collecting, so this dialog is number 2, at
  // index 1.
  ventana.BackupFile().OnError(1, "");
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  // The first "\n" is a real line break between the two parts, while "\\n" is a backslash and a
  // letter n belonging to the file name. The text therefore has exactly two lines.
  EXPECT_EQ(respuestas.Mostrados()[1].texto,
            "Error, no se puede leer fichero\nnombre que no se puede restaurar: /datos/a\\nb.dat");
}

TEST(FormCopiaSegMotorTest, FolderChooserStartsAtTheProgramFolderAndFillsTheDestination) {
  TEstadoCopias estado;
  TFormCopiaSegMotor ventana(estado, "/nonexistent");
  ventana.PonerPagina(TFormCopiaSegMotor::TPagina::Salvar);
  QString inicio;
  {
    // Cancelled: the destination stays as it was.
    platform::TBrowseDirectoryAnswers respuestas([&](platform::TdfsBrowseDirectoryDlg& dlg) {
      // Selection works both ways: on entry it holds the folder the chooser starts from, so it is
      // saved before the line below that overwrites it.
      inicio = dlg.Selection;
      EXPECT_EQ(dlg.Caption, "Salvar Copia de Seguridad");
      EXPECT_EQ(dlg.StatusText, "Seleccionar la carpeta donde se guardará la copia de seguridad");
      EXPECT_FALSE(dlg.ShowSelectionInStatus);
      EXPECT_TRUE(dlg.Root.isEmpty());
      // A selection is left behind on purpose although the answer is false, to prove that the
      // window takes it over only when the chooser is accepted.
      dlg.Selection = "/elsewhere";
      return false;
    });
    ventana.EditCarpetaDestino()->setText("/previa");
    ventana.BtnSelCarpetaClick();
    // The expectations inside the callback count for nothing if the chooser never opens, and this
    // call count rules that out.
    EXPECT_EQ(respuestas.Calls(), 1);
  }
  // The edit held "/previa" at the click, so the starting folder does not follow the destination
  // already typed.
  EXPECT_EQ(inicio, common::DirectorioPrograma());
  EXPECT_EQ(ventana.EditCarpetaDestino()->text(), "/previa");
  platform::TBrowseDirectoryAnswers respuestas([](platform::TdfsBrowseDirectoryDlg& dlg) {
    dlg.Selection = "/copias";
    return true;
  });
  ventana.BtnSelCarpetaClick();
  EXPECT_EQ(ventana.EditCarpetaDestino()->text(), "/copias");
  // The accepted folder goes to the shared state as well as to the edit.
  EXPECT_EQ(estado.CarpetaCopiaSeg, "/copias");
  EXPECT_TRUE(ventana.BtnAceptarCopSeg()->isEnabled());
}

TEST(FormCopiaSegMotorTest, BacksUpTheLocalFolderAndRestoresIt) {
  TempFolder dir("copiaform");
  const std::string locales = dir.Path("DatosLocales");
  std::filesystem::create_directories(locales);
  Escribir(locales + "/Clave.DAT", "clave");
  Escribir(locales + "/ConfigGrid.DAT", "rejilla");
  Escribir(locales + "/x.bck", "archivo");
  Escribir(locales + "/T.SWP", "marca");
  Escribir(locales + "/Vieja.DBK", "sobrante");

  TEstadoCopias estado;
  TFormCopiaSegMotor ventana(estado, QString::fromStdString(locales));
  ventana.PonerPagina(TFormCopiaSegMotor::TPagina::Salvar);
  {
    common::TModalesSimulados modales;
    ventana.ShowModal();
  }
  EXPECT_EQ(ventana.windowTitle(), "Salvar copia de seguridad");
  // There is no destination yet. Filling it in further down is enough to enable the button, even
  // though the name edit is blank at that moment.
  EXPECT_FALSE(ventana.BtnAceptarCopSeg()->isEnabled());
  // No backup recorded: the folder's name is proposed, and a name cleared
  // still names the archive after the folder.
  const QString hoy = common::FechaTextoCorto(QDate::currentDate());
  EXPECT_EQ(ventana.EditNomFichero()->text(), "DatosLocales");
  EXPECT_EQ(ventana.NombreFichero(), "DatosLocales " + hoy + ".bck");
  ventana.EditNomFichero()->setText("  ");
  EXPECT_EQ(ventana.NombreFichero(), "DatosLocales " + hoy + ".bck");
  const std::string destino = dir.Path("copias");
  ventana.EditCarpetaDestino()->setText(QString::fromStdString(destino));
  EXPECT_TRUE(ventana.BtnAceptarCopSeg()->isEnabled());
  ventana.EditNomFichero()->setText("Semanal");
  EXPECT_EQ(ventana.NombreFichero(), "Semanal " + common::FechaTextoCorto(QDate::currentDate()) + ".bck");

  common::TRespuestasSimuladas respuestas;
  // Answer 0 accepts and 1 declines, as the restore below shows. The destination does not exist
  // yet, so this question comes first and the result message second, which makes two dialogs.
  respuestas.EnCola({0});  // create the folder
  ventana.BtnAceptarCopSegClick();
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "Copia de Seguridad realizada");
  EXPECT_TRUE(estado.CopiaRealizada);
  // The window itself adds the closing slash to the destination.
  EXPECT_EQ(ventana.EditCarpetaDestino()->text(), QString::fromStdString(destino) + "/");
  EXPECT_TRUE(std::filesystem::exists(locales + "/x.bck"));
  EXPECT_TRUE(std::filesystem::exists(locales + "/T.SWP"));
  EXPECT_FALSE(std::filesystem::exists(locales + "/Vieja.DBK"));
  const std::string archivo = destino + "/" + ventana.NombreFichero().toStdString();
  ASSERT_TRUE(std::filesystem::exists(archivo));

  // Restore into an empty folder; No first changes nothing.
  const std::string restaurada = dir.Path("restaurada");
  std::filesystem::create_directories(restaurada);
  TEstadoCopias otro;
  TFormCopiaSegMotor restaurar(otro, QString::fromStdString(locales));
  restaurar.PonerPagina(TFormCopiaSegMotor::TPagina::Restaurar);
  // The files go to this folder and not to the one given to the constructor, which is still the
  // source folder.
  restaurar.CarpetaRestaurar = QString::fromStdString(restaurada);
  restaurar.EditFicheroOrigen()->setText(QString::fromStdString(archivo));
  common::TRespuestasSimuladas preguntas;
  preguntas.EnCola({1});
  restaurar.BtnAceptarCopSegClick();
  EXPECT_TRUE(Contenido(restaurada).empty());
  // The same window is used again, so a declined restore must leave it ready for another try.
  preguntas.EnCola({0});
  restaurar.BtnAceptarCopSegClick();
  EXPECT_EQ(preguntas.Mostrados().back().texto, "Copia de Seguridad restaurada");
  EXPECT_TRUE(otro.CopiaRealizada);
  const auto copiados = Contenido(restaurada);
  // Contenido gives the names in lower case, so Clave.DAT is looked up as "clave.dat". A missing
  // name makes at() throw, which also fails the test.
  EXPECT_EQ(copiados.at("clave.dat"), "clave");
  EXPECT_EQ(copiados.at("x.bck"), "archivo");
  EXPECT_EQ(copiados.count("vieja.dbk"), 0u);
}

// A served folder: the server holds its writes only while the archive is
// written, its leftovers stay in the folder and out of the archive, and a
// hold the server refuses is a failed backup.
TEST(FormCopiaSegMotorTest, AServedFolderIsArchivedUnderTheServersHoldAndItsLeftoversStayOut) {
  TempFolder dir("copiaservida");
  const std::string datos = dir.Path("Datos");
  std::filesystem::create_directories(datos);
  Escribir(datos + "/Matriculas.DAT", "tabla");
  Escribir(datos + "/Vieja.DBK", "sobrante");
  const std::string destino = dir.Path("copias");
  // With the destination already there, no question about creating it is asked, and each round
  // shows a single dialog.
  std::filesystem::create_directories(destino);

  int retenciones = 0;
  bool retenidaAlAvisar = true;
  for (const bool rechazada : {true, false}) {
    SCOPED_TRACE(rechazada ? "refused" : "held");
    TEstadoCopias estado;
    TFormCopiaSegMotor ventana(estado, QString::fromStdString(datos));
    ventana.PonerAdministracion(true);
    ventana.PonerPagina(TFormCopiaSegMotor::TPagina::Salvar);
    // The flag is shared by the test, the callback and the deleter of the hold, so it stays valid
    // whichever of them is released last.
    auto viva = std::make_shared<bool>(false);
    ventana.RetenerEscrituras = [&, rechazada, viva]() -> std::shared_ptr<void> {
      // Counted before the throw, so that a refused request counts too: one per round, 2 at the
      // end.
      ++retenciones;
      if (rechazada) throw std::runtime_error("10249 una transacción no terminó a tiempo");
      *viva = true;
      // A shared_ptr built from nullptr with a deleter still runs that deleter when its last owner
      // lets go. The hold thus lasts as long as the window keeps the pointer, although get()
      // returns null.
      return std::shared_ptr<void>(nullptr, [viva](void*) { *viva = false; });
    };
    {
      common::TModalesSimulados modales;
      ventana.ShowModal();
    }
    ventana.EditCarpetaDestino()->setText(QString::fromStdString(destino));
    ventana.EditNomFichero()->setText(rechazada ? "Rechazada" : "Servida");
    // Runs at the moment the dialog is shown, and so records whether the hold was still alive when
    // the user was told.
    common::TRespuestasSimuladas respuestas([&](const common::TDialogoMostrado&) {
      retenidaAlAvisar = *viva;
      return 0;
    });
    ventana.BtnAceptarCopSegClick();
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    const std::string archivo = destino + "/" + ventana.NombreFichero().toStdString();
    if (rechazada) {
      // The exception thrown by the callback ends as this message and does not leave the click
      // handler.
      EXPECT_EQ(respuestas.Mostrados()[0].texto, "Error al salvar Copia de Seguridad");
      EXPECT_FALSE(estado.CopiaRealizada);
      EXPECT_FALSE(std::filesystem::exists(archivo));
      continue;
    }
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "Copia de Seguridad realizada");
    EXPECT_FALSE(retenidaAlAvisar) << "the writes go on before the user reads the message";
    EXPECT_TRUE(ventana.BackupFile().ServerWritesHeld);
    EXPECT_TRUE(std::filesystem::exists(datos + "/Vieja.DBK")) << "nothing is deleted under a server";
    const std::string restaurada = dir.Path("restaurada");
    std::filesystem::create_directories(restaurada);
    backup::TBackupFile lectura;
    // A separate component reads the archive without the window, so the checks below speak of what
    // the archive holds.
    ASSERT_TRUE(lectura.Restore(archivo, restaurada));
    const auto copiados = Contenido(restaurada);
    EXPECT_EQ(copiados.at("matriculas.dat"), "tabla");
    // Vieja.DBK is still in the source folder, so its absence here means it was left out of the
    // archive, not deleted beforehand.
    EXPECT_EQ(copiados.count("vieja.dbk"), 0u);
  }
  EXPECT_EQ(retenciones, 2);
}

}  // namespace
}  // namespace schema::forms
