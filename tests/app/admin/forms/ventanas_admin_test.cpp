// The administration program's windows, offscreen: the main window connects
// through the shared dialog (answered by TModalesSimulados), shows its pages
// and refuses a user without administration rights; the user editor binds
// its controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "app/admin/forms/form_dialogos_admin.h"
#include "app/admin/forms/form_editar_usuario.h"
#include <QTemporaryDir>
#include "app/admin/forms/form_principal_admin.h"
#include "app/admin/forms/imagenes_admin.h"
#include "app/shell/forms/form_conexion_servidor.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/forms/form_copia_seg_motor.h"
#include "tests/app/admin/admin_fixture.h"

namespace app::admin::testing {
namespace {

// The colour at the middle of a drawn image.
QColor Centro(const QPixmap& imagen) { return imagen.toImage().pixelColor(imagen.width() / 2, imagen.height() / 2); }

class VentanasAdminTest : public AdminTest {
 protected:
  // The base SetUp comes first because the ports exist only once the server runs. They are then
  // written to the configuration file of the served folder, the same folder the windows are opened
  // on, so that the main window finds this server.
  void SetUp() override {
    AdminTest::SetUp();
    TConfigEngineSrv config;
    config.ServerAddress = "127.0.0.1";
    config.AdminAddress = "127.0.0.1";
    config.ServerPort = servidor_->Port();
    config.AdminPort = servidor_->AdminPort();
    GuardarConfigEngineSrv(RutaConfigEngineSrv(dir_.path()), config);
  }
  // Answers the connection dialog with `usuario` and `clave`.
  common::TModalesSimulados::Responder Dialogo(const QString& usuario, const QString& clave, int puerto = 0) {
    // Captures by value, because the responder runs after Dialogo has returned and its arguments
    // are gone; this is needed for propuesta_ and the server's ports.
    return [=, this](common::tFormBase& f) -> int {
      auto* dialogo = dynamic_cast<shell::forms::TFormConexionServidor*>(&f);
      // A form of another type is rejected instead of being answered with connection values.
      if (dialogo == nullptr) return QDialog::Rejected;
      shell::TValoresDialogoConexion v = dialogo->Valores();
      // Kept before the fields are overwritten, so that a test can check what the window itself
      // proposed.
      propuesta_ = v;
      // A puerto of 0 stands for the administration port; a test passes another one to connect to
      // the wrong port.
      v.Puerto = QString::number(puerto != 0 ? puerto : servidor_->AdminPort());
      v.Password = clave;
      v.Usuario = usuario;
      // Runs the window's own accept handler, so its verdict decides whether the dialog counts as
      // accepted. A refused login therefore ends as a cancelled dialog.
      return dialogo->AlAceptar(v) ? QDialog::Accepted : QDialog::Rejected;
    };
  }
  // Written by the responder each time the connection dialog appears; it holds the latest
  // proposal.
  shell::TValoresDialogoConexion propuesta_;
};

// Walks one window through its whole life: two refused connections, an accepted one, page changes,
// stopping and starting the service, and disconnecting. The steps depend on each other, so their
// order matters.
TEST_F(VentanasAdminTest, TheMainWindowConnectsOnlyAnAdministratorToItsPort) {
  forms::TFormPrincipalAdmin ventana(dir_.path());
  EXPECT_EQ(ventana.windowTitle(), "Administrador de Garvento 2.00 (desconectado)");
  EXPECT_FALSE(ventana.Acciones().Find("AccBackup")->isEnabled());
  // Nothing to start or stop unconnected.
  EXPECT_FALSE(ventana.Acciones().Find("AccActivar")->isEnabled());
  EXPECT_FALSE(ventana.Acciones().Find("AccDesactivar")->isEnabled());
  common::TRespuestasSimuladas respuestas;
  {
    // Each attempt has its own responder in its own block, so the answers of one do not reach the
    // next.
    common::TModalesSimulados modales(Dialogo("consulta", kClaveConsulta));
    ventana.Conectar();
  }
  EXPECT_EQ(propuesta_.Usuario, "Admin") << "the options' default user";
  EXPECT_EQ(propuesta_.Ip, "127.000.000.001");
  EXPECT_EQ(propuesta_.Password, "");
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_EQ(respuestas.Mostrados().back().texto, MensajeSinDerechosAdministracion());
  EXPECT_FALSE(ventana.SesionAdmin.Active());
  {
    // Right user, wrong port: the login is accepted on the data port and the port check then turns
    // it away.
    common::TModalesSimulados modales(Dialogo("Admin", kClaveAdmin, servidor_->Port()));
    ventana.Conectar();
  }
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Debe introducir el puerto de administración del servidor");
  EXPECT_EQ(ventana.windowTitle(), "Administrador de Garvento 2.00 (desconectado)");
  {
    common::TModalesSimulados modales(Dialogo("Admin", kClaveAdmin));
    ventana.Conectar();
  }
  ASSERT_TRUE(ventana.SesionAdmin.Active());
  // The title shows the address without padding, although the dialog works with 127.000.000.001.
  EXPECT_EQ(ventana.windowTitle(), QString("Administrador de Garvento 2.00 (Admin conectado a 127.0.0.1 al puerto %1)")
                                       .arg(servidor_->AdminPort()));
  // The status line's lights: connected, serving.
  EXPECT_EQ(Centro(ventana.ImgLedConexion->pixmap()), forms::ColorLed(1));
  EXPECT_EQ(Centro(ventana.ImgLedEstadoServidor->pixmap()), forms::ColorLed(1));
  EXPECT_EQ(ventana.ImgLedEstadoServidor->toolTip(), "El servidor está activo");
  {
    // A workstation's session shows with the logged-in image, then the
    // window's own on the administration port.
    auto consulta = Sesion(servidor_->Port(), "consulta", kClaveConsulta);
    // The list is refreshed by hand after the second session opens, so that both sessions are in
    // it.
    ventana.Acciones().Find("AccRefrescarEstado")->trigger();
    ASSERT_EQ(ventana.SessionsListView->topLevelItemCount(), 2);
    const QTreeWidgetItem* item = ventana.SessionsListView->topLevelItem(0);
    EXPECT_EQ(item->text(0), "consulta");
    EXPECT_EQ(Centro(item->icon(0).pixmap(16, 16)), forms::ColorSesion(2));
    EXPECT_EQ(ventana.SessionsListView->topLevelItem(1)->text(0), "Admin (administración)");
  }
  // The block above has ended and destroyed the workstation's session, so this refresh counts
  // none; the window's own administration session is not included in 0 / 0.
  ventana.Acciones().Find("AccRefrescarEstado")->trigger();
  EXPECT_EQ(ventana.UpTimeEdit->text().endsWith(" segundos"), true);
  EXPECT_EQ(ventana.PanelNumConexiones->text(), "0 / 0");
  EXPECT_EQ(ventana.AuthorizedAddressesMemo->toPlainText(), "*\n");
  // Page 2 is the users page. It reads tables through the data port, so its visibility follows
  // whether the server is serving.
  EXPECT_TRUE(ventana.MainPageControl->isTabVisible(2));
  EXPECT_EQ(ventana.MainPageControl->tabText(0), "Estado del servidor");

  // A pending configuration edit keeps its page unless cancelled.
  ventana.MostrarPagina(1);
  ventana.Acciones().Find("AccEditarConfig")->trigger();
  // Answer 1 keeps the edit and the page; answer 0, queued further down, gives the edit up and
  // lets the page change.
  respuestas.EnCola({1});
  ventana.MostrarPagina(0);
  EXPECT_EQ(ventana.MainPageControl->currentIndex(), 1);
  EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith("No ha terminado de editar la configuración"));
  // The edit is still pending after the first refusal, so the same question comes again without
  // editing anew.
  respuestas.EnCola({0});
  ventana.MostrarPagina(0);
  EXPECT_EQ(ventana.MainPageControl->currentIndex(), 0);

  // Stopping serving hides the users page; leaving it stopped asks.
  ventana.Acciones().Find("AccDesactivar")->trigger();
  EXPECT_EQ(ventana.UpTimeEdit->text(), "Desactivado");
  // The light has three colours: 0 disconnected, 1 active, 2 stopped. The connection stays open
  // while serving is stopped, as the administration port goes on answering.
  EXPECT_EQ(Centro(ventana.ImgLedEstadoServidor->pixmap()), forms::ColorLed(2));
  EXPECT_EQ(ventana.ImgLedEstadoServidor->toolTip(), "El servidor está inactivo");
  EXPECT_FALSE(ventana.MainPageControl->isTabVisible(2));
  // Answer 1 declines to leave a stopped server behind, so the session must still be active
  // afterwards.
  respuestas.EnCola({1});
  ventana.Acciones().Find("AccDesconectar")->trigger();
  EXPECT_EQ(respuestas.Mostrados().back().texto, forms::TFormPrincipalAdmin::PreguntaDesconectarDesactivado());
  EXPECT_TRUE(ventana.SesionAdmin.Active());
  ventana.Acciones().Find("AccActivar")->trigger();
  EXPECT_TRUE(ventana.MainPageControl->isTabVisible(2));
  // Counts the messages before disconnecting, since the list is never emptied during the test and
  // only its growth tells whether something was asked.
  const auto mostrados = respuestas.Mostrados().size();
  ventana.Acciones().Find("AccDesconectar")->trigger();
  EXPECT_EQ(respuestas.Mostrados().size(), mostrados) << "serving: no question";
  EXPECT_FALSE(ventana.SesionAdmin.Active());
  EXPECT_EQ(Centro(ventana.ImgLedConexion->pixmap()), forms::ColorLed(0));
  EXPECT_EQ(ventana.ImgLedConexion->toolTip(), "No estamos conectados al servidor");
  EXPECT_FALSE(ventana.Acciones().Find("AccActivar")->isEnabled()) << "disconnected";
  EXPECT_FALSE(ventana.Acciones().Find("AccDesactivar")->isEnabled());
}

class VentanasMantenimientoAdminTest : public VentanasAdminTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp runs, because the sample data has to be in the served folder
    // before the server starts.
    conMuestra_ = true;
    VentanasAdminTest::SetUp();
  }
};

TEST_F(VentanasMantenimientoAdminTest, HerramientasValidatesTheSampleDataWithServingStoppedAndServesAgain) {
  forms::TFormPrincipalAdmin ventana(dir_.path());
  EXPECT_FALSE(ventana.Acciones().Find("AccValidarDatosPrueba")->isEnabled()) << "nothing to act on unconnected";
  {
    common::TModalesSimulados modales(Dialogo("Admin", kClaveAdmin));
    ventana.Conectar();
  }
  ASSERT_TRUE(ventana.SesionAdmin.Active());
  for (const char* accion : {"AccRepararBd", "AccOptimizarBd", "AccReindexarBd", "AccValidarDatosPrueba",
                             "AccBorrarDatosPrueba"}) {
    EXPECT_TRUE(ventana.Acciones().Find(accion)->isEnabled()) << accion;
  }
  // Another user's open session makes stopping the service ask first, and later shows that
  // stopping really ended it.
  auto consulta = Sesion(servidor_->Port(), "consulta", kClaveConsulta);
  common::TRespuestasSimuladas respuestas;
  // Zero is the affirmative answer; the first two accept stopping the service and validating the
  // data.
  respuestas.EnCola({0, 0, 0});
  ventana.Acciones().Find("AccValidarDatosPrueba")->trigger();
  const auto& mostrados = respuestas.Mostrados();
  // An assertion that stops the test, as the indexes below would read past the end of a shorter
  // list.
  ASSERT_EQ(mostrados.size(), 3u);
  // Serving stops (asking, as others are connected) before the operation asks.
  EXPECT_EQ(mostrados[0].texto, TEstadoServidor::PreguntaDesactivar());
  EXPECT_EQ(mostrados[1].texto, "¿Desea Validar los datos de prueba?");
  EXPECT_EQ(mostrados[2].texto, "Los datos de prueba se han Validado correctamente");
  EXPECT_EQ(mostrados[2].titulo, "Datos de Prueba");
  EXPECT_TRUE(ventana.UpTimeEdit->text().endsWith(" segundos")) << "serving again";
  // The server is serving again, but a session cut by the stop does not come back to life: its
  // next request fails and the workstation would have to connect again.
  EXPECT_ANY_THROW(consulta->EngineSession().OpenDirectory("DbGarvento", "")) << "its session ended";
  // The progress form is reached through a global pointer, which must be null again once the
  // operation is over.
  EXPECT_EQ(common::FormBarraProgreso, nullptr);
}

TEST_F(VentanasMantenimientoAdminTest, TheUsersSearchBoxMovesToTheChosenUserAndMovingClearsIt) {
  forms::TFormPrincipalAdmin ventana(dir_.path());
  {
    common::TModalesSimulados modales(Dialogo("Admin", kClaveAdmin));
    ventana.Conectar();
  }
  ASSERT_TRUE(ventana.SesionAdmin.Active());
  ventana.MostrarPagina(2);
  {
    // The first user's notes show below the grid.
    engine::TEngineTable t;
    // The test creates no session or database with these names: they belong to the window, which
    // opened them on connecting. The edit below thus goes through the window's own connection.
    t.SetSessionName("SesionBd");
    t.SetDatabaseName("DBaseRemota");
    t.SetTableName("BdRedUsuarios");
    t.Open();
    t.First();
    t.Edit();
    t.FieldByName("mNotas").SetAsString("Turno de tarde");
    t.Post();
  }
  // The note was written behind the grid's back; leaving the page and returning makes it load the
  // rows again.
  ventana.MostrarPagina(0);
  ventana.MostrarPagina(2);
  const int filas = ventana.DBGrid->rowCount();
  ASSERT_GT(filas, 1);
  EXPECT_EQ(ventana.DBGrid->currentRow(), 0);
  EXPECT_EQ(ventana.mNotas->toPlainText(), QStringLiteral("Turno de tarde"));
  // The second user has no notes, so a memo still showing the first user's text would mean it does
  // not follow the grid.
  ventana.DBGrid->selectRow(1);
  EXPECT_TRUE(ventana.mNotas->toPlainText().isEmpty());
  ventana.DBGrid->selectRow(0);
  ASSERT_EQ(ventana.luUsuario->count(), filas);
  // A row is selected in the grid, yet the search box starts without a choice; the two are not
  // kept equal.
  EXPECT_EQ(ventana.luUsuario->currentIndex(), -1);
  QAction* limpiar = ventana.Acciones().Find("AccLimpiarUsr");
  EXPECT_FALSE(limpiar->isEnabled());
  ventana.luUsuario->setCurrentIndex(filas - 1);
  // Qt emits activated when the user picks an entry, not when setCurrentIndex is called, so the
  // test emits it to reach the search handler.
  emit ventana.luUsuario->activated(filas - 1);
  EXPECT_EQ(ventana.DBGrid->currentRow(), filas - 1);
  // Compares the text as well as the row number, to prove that the list and the grid hold the
  // users in the same order.
  EXPECT_EQ(ventana.DBGrid->item(filas - 1, 0)->text(), ventana.luUsuario->currentText());
  EXPECT_TRUE(limpiar->isEnabled());
  // Moving in the grid clears the search.
  ventana.DBGrid->selectRow(0);
  EXPECT_EQ(ventana.luUsuario->currentIndex(), -1);
  EXPECT_FALSE(limpiar->isEnabled());
  // And so does the clear action.
  ventana.luUsuario->setCurrentIndex(0);
  // Makes the search active again, since the grid move just above already cleared it and the
  // action would have nothing to do.
  emit ventana.luUsuario->activated(0);
  limpiar->trigger();
  EXPECT_EQ(ventana.luUsuario->currentIndex(), -1);
  EXPECT_FALSE(limpiar->isEnabled());
}

// A workstation's read of the served database.
struct TLecturaCopiaAdmin {
  // Declared before base so that it is destroyed after it: members go in reverse order, and the
  // database refers to the session by name.
  std::unique_ptr<engine::TEngineSession> sesion;
  std::unique_ptr<engine::TEngineDatabase> base;
  // Needs the session and the BaseCopia database set up beforehand. The caller owns the opened
  // table and should drop it before this object.
  std::unique_ptr<engine::TEngineTable> Tabla(const std::string& nombre) {
    auto t = std::make_unique<engine::TEngineTable>();
    t->SetSessionName(sesion->SessionName());
    t->SetDatabaseName("BaseCopia");
    t->SetTableName(nombre);
    t->Open();
    return t;
  }
};

TEST_F(VentanasMantenimientoAdminTest, BackupRecordsOnlyASuccessfulCopyAndRestoreBringsItBack) {
  forms::TFormPrincipalAdmin ventana(dir_.path());
  // A fixed clock makes the archive's name and the recorded date predictable: 15-Jun-2026 at
  // 10:30.
  ventana.Reloj = [] { return QDateTime(QDate(2026, 6, 15), QTime(10, 30)); };
  {
    common::TModalesSimulados modales(Dialogo("Admin", kClaveAdmin));
    ventana.Conectar();
  }
  ASSERT_TRUE(ventana.SesionAdmin.Active());
  // Opens a new session for every read, because backup and restore stop the service and a session
  // kept across them would be cut.
  auto leer = [&] {
    TLecturaCopiaAdmin l;
    l.sesion = Sesion(servidor_->Port(), "Admin", kClaveAdmin);
    // The tables are protected, so their password has to be in the session before Tabla opens one.
    l.sesion->AddPassword("tuna83");
    l.base = std::make_unique<engine::TEngineDatabase>();
    l.base->SetSessionName(l.sesion->SessionName());
    l.base->SetDatabaseName("BaseCopia");
    l.base->SetRemoteDatabase("DbGarvento");
    return l;
  };
  {
    // The version check after connecting stamped the database.
    auto l = leer();
    EXPECT_EQ(l.Tabla("BdRedConfig")->FieldByName("sVersionAdmin").AsString(), "2.00");
  }
  const QString opc = dir_.filePath("Admingarventomu.opc");
  const QString carpetaF = dir_.filePath("F");
  ASSERT_TRUE(QDir().mkpath(carpetaF));
  // Compared at the end: restoring the database must leave the server's own users file as it was.
  const std::string usuarios = LeerFichero(FicheroUsuarios());
  // The window's backup page, answered by `accion` on it.
  auto copia = [&](const std::function<void(schema::forms::TFormCopiaSegMotor&)>& accion) {
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      // The cast is to a reference, so a form of another type throws instead of being answered
      // silently.
      auto& w = dynamic_cast<schema::forms::TFormCopiaSegMotor&>(f);
      accion(w);
      // The action presses a button of the form, which sets its result; that result is handed back
      // as the outcome of the modal call.
      return w.result();
    });
    ventana.Acciones().Find("AccBackup")->trigger();
  };

  {
    // No backup recorded yet: the restore proposes today's archive of the
    // default name in the program folder, the whole name in view.
    common::TRespuestasSimuladas respuestas;
    // Accepts the question asked before the restore page appears; without it the form would not be
    // reached.
    respuestas.EnCola({0});
    QString propuesta;
    int ancho = 0, necesario = 0;
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& w = dynamic_cast<schema::forms::TFormCopiaSegMotor&>(f);
      propuesta = w.EditFicheroOrigen()->text();
      ancho = w.EditFicheroOrigen()->minimumWidth();
      // The width the proposed name takes in the field's own font, so the comparison holds
      // whatever font the machine has.
      necesario = w.EditFicheroOrigen()->fontMetrics().horizontalAdvance(propuesta);
      w.BtnCancelarCopSegClick();
      return w.result();
    });
    ventana.Acciones().Find("AccRestore")->trigger();
    EXPECT_EQ(propuesta, QDir(dir_.path()).filePath("Backup DbGarvento 15-Jun-2026.bck"));
    EXPECT_GE(ancho, necesario);
  }
  {
    // Cancelled: nothing recorded.
    const std::string antes = LeerFichero(opc.toStdString());
    common::TRespuestasSimuladas respuestas;
    copia([](schema::forms::TFormCopiaSegMotor& w) {
      EXPECT_EQ(w.EditNomFichero()->text(), "Backup DbGarvento");
      w.BtnCancelarCopSegClick();
    });
    EXPECT_EQ(LeerFichero(opc.toStdString()), antes);
    auto l = leer();
    EXPECT_TRUE(l.Tabla("BdRedConfig")->FieldByName("FechaBackup").IsNull());
  }
  {
    // A missing folder, No: no archive, no success.
    common::TRespuestasSimuladas respuestas;
    // Answer 1 is No to creating the folder, which must end the backup without an archive and
    // without a recorded date.
    respuestas.EnCola({1});
    copia([&](schema::forms::TFormCopiaSegMotor& w) {
      w.EditCarpetaDestino()->setText(dir_.filePath("NoExiste"));
      w.BtnAceptarCopSegClick();
    });
    ASSERT_FALSE(respuestas.Mostrados().empty());
    EXPECT_EQ(respuestas.Mostrados()[0].texto,
              "La carpeta de Copia de Seguridad no existe. \rPuede crear la carpeta mostrada o puede seleccionar\runa "
              "carpeta existente desde el botón \"Crear Carpeta\"");
    // Looks through all the messages, since success could be reported after the question and not
    // just in its place.
    for (const auto& d : respuestas.Mostrados()) EXPECT_NE(d.texto, "Copia de Seguridad realizada");
    EXPECT_FALSE(QDir(dir_.filePath("NoExiste")).exists());
    auto l = leer();
    EXPECT_TRUE(l.Tabla("BdRedConfig")->FieldByName("FechaBackup").IsNull());
  }
  {
    common::TRespuestasSimuladas respuestas;
    copia([&](schema::forms::TFormCopiaSegMotor& w) {
      w.EditCarpetaDestino()->setText(carpetaF);
      w.BtnAceptarCopSegClick();
    });
    ASSERT_FALSE(respuestas.Mostrados().empty());
    EXPECT_EQ(respuestas.Mostrados().back().texto, "Copia de Seguridad realizada");
  }
  // The file name is the name typed in the form followed by the clock's date and the extension.
  EXPECT_TRUE(QFile::exists(carpetaF + "/Backup DbGarvento 15-Jun-2026.bck"));
  EXPECT_TRUE(ventana.UpTimeEdit->text().endsWith(" segundos")) << "serving again";
  {
    auto l = leer();
    auto config = l.Tabla("BdRedConfig");
    EXPECT_EQ(QString::fromStdString(config->FieldByName("NomBackup").AsString()), "Backup DbGarvento");
    EXPECT_EQ(QString::fromStdString(config->FieldByName("PathBackup").AsString()), carpetaF);
    // Days since 30 December 1899, with the time as a fraction: 15 June 2026 is day 46188, and
    // 10:30 is 10.5 / 24 = 0.4375.
    EXPECT_DOUBLE_EQ(config->FieldByName("FechaBackup").AsDateTime(), 46188.4375);
  }
  {
    const std::string bytes = LeerFichero(opc.toStdString());
    // The last check reads 5 bytes from position 280, so 285 is the least size that holds them.
    ASSERT_GE(bytes.size(), 285u);
    // The length is given because the literal begins with zero bytes; without it the string would
    // end at the first one and be empty.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x00\x00\x00\x00\x8E\x8D\xE6\x40", 8));
    // The literal is split in two because a hexadecimal escape takes every hex digit that follows:
    // joined, the 2 of 2.00 would become part of it.
    EXPECT_EQ(bytes.substr(280, 5), std::string("\x04" "2.00", 5));
  }

  // The vehicle goes; the restore brings it back.
  {
    auto l = leer();
    auto matriculas = l.Tabla("Matriculas");
    // Delete acts on the current row, so the test stops if the search fails and does not remove
    // some other vehicle.
    ASSERT_TRUE(matriculas->Locate("MATRICULA", engine::TValue(std::string("1234-BCD")), {}));
    matriculas->Delete();
  }
  auto hay1234 = [&] {
    auto l = leer();
    return l.Tabla("Matriculas")->Locate("MATRICULA", engine::TValue(std::string("1234-BCD")), {});
  };
  // Confirms the vehicle is gone; otherwise finding it after the restore would prove nothing.
  ASSERT_FALSE(hay1234());
  {
    common::TRespuestasSimuladas respuestas;
    // One yes for the restore itself and one for overwriting the present data.
    respuestas.EnCola({0, 0});
    QString propuesta;
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& w = dynamic_cast<schema::forms::TFormCopiaSegMotor&>(f);
      propuesta = w.EditFicheroOrigen()->text();
      w.BtnAceptarCopSegClick();
      return w.result();
    });
    ventana.Acciones().Find("AccRestore")->trigger();
    // A successful backup is on record now, so the proposal comes from its folder and no longer
    // from the program's.
    EXPECT_EQ(propuesta, carpetaF + "/Backup DbGarvento 15-Jun-2026.bck");
    ASSERT_GE(respuestas.Mostrados().size(), 3u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, PreguntaRestaurar());
    EXPECT_EQ(respuestas.Mostrados()[1].texto, "Se sobreescribirán los datos anteriores. ¿Desea continuar?");
    EXPECT_EQ(respuestas.Mostrados()[2].texto.toStdString(), "Copia de Seguridad restaurada");
  }
  EXPECT_TRUE(hay1234());
  EXPECT_TRUE(ventana.UpTimeEdit->text().endsWith(" segundos")) << "serving again";
  EXPECT_EQ(LeerFichero(FicheroUsuarios()), usuarios);
}

TEST(VentanasAdmin, TheUserEditorBindsItsControlsAndChecksTheAdministratorBox) {
  TDatosUsuario datos;
  datos.usuario = "mecanico";
  datos.nombre = "Juan Pérez";
  datos.derechos = {.crear = true};
  forms::TFormEditarUsuario editor(forms::TFormEditarUsuario::TModo::Crear, datos);
  EXPECT_EQ(editor.windowTitle(), "Crear usuario");
  EXPECT_FALSE(editor.BtnAceptar->isEnabled()) << "a new user needs a password";
  editor.edPassword->setText("clave");
  EXPECT_TRUE(editor.BtnAceptar->isEnabled());
  // The profile given first is reached at index 1, so the list has an entry of its own at index 0.
  editor.PonerPerfiles({{1, "Administrador", {.admin = true}}, {3, "Consulta", {}}});
  editor.luPrivilegios->setCurrentIndex(1);
  emit editor.luPrivilegios->activated(1);  // as a choice in the list
  EXPECT_TRUE(editor.chbAdmin->isChecked());
  // The administrator right includes the others, so their boxes are ticked and locked: the user
  // cannot leave an administrator without the right to delete.
  EXPECT_FALSE(editor.chbEliminar->isEnabled());
  EXPECT_TRUE(editor.chbEliminar->isChecked());
  EXPECT_EQ(schema::DerechosServidor(editor.Datos().derechos), 127);
  EXPECT_EQ(editor.Datos().perfil, 1);
  const TDatosUsuario leidos = editor.Datos();
  EXPECT_TRUE(leidos.derechos.admin && leidos.derechos.crear && leidos.derechos.modificar && leidos.derechos.eliminar);
  int llamadas = 0;
  // Stands in for the code that saves the user. Returning false reports a refusal, and the counter
  // shows that the button called it exactly once.
  editor.AlAceptar = [&](const TDatosUsuario& d) {
    ++llamadas;
    EXPECT_EQ(d.nombre, "Juan Pérez");
    return false;
  };
  editor.BtnAceptarClick();
  EXPECT_EQ(llamadas, 1);
  EXPECT_NE(editor.result(), QDialog::Accepted) << "a refused change keeps the editor open";
}

TEST(VentanasAdmin, SettingsDialogsStoreWhatWasAccepted) {
  QTemporaryDir dir;
  // The file does not exist yet, so the first read starts from the default options.
  TFicheroOpciones opciones(dir.filePath("Admingarventomu.opc"));
  opciones.Leer();
  {
    common::TModalesSimulados modales([](common::tFormBase& f) -> int {
      auto& dialogo = dynamic_cast<forms::TFormConfigOpciones&>(f);
      EXPECT_EQ(dialogo.windowTitle(), "Configuración de opciones");
      // 17 characters; the line edit cuts text set by code to its maximum length too, so the last
      // two are lost.
      dialogo.edUsuarioDefecto->setText("UsuarioMuyLargo99");
      return QDialog::Accepted;
    });
    EXPECT_TRUE(forms::ConfigurarOpciones(opciones));
  }
  // A second object reads the same path, which proves the accepted options reached the disk and
  // not just the first object.
  TFicheroOpciones leidas(opciones.Ruta());
  leidas.Leer();
  EXPECT_EQ(leidas.Opciones().UsuarioDefecto, "UsuarioMuyLargo") << "the edit holds 15 characters at most";

  TConfigEngineSrv config;
  config.ServerPort = 12005;
  config.AdminPort = 12006;
  common::TModalesSimulados modales([](common::tFormBase& f) -> int {
    auto& dialogo = dynamic_cast<forms::TFormConfigServidor&>(f);
    dialogo.edIPAdmin->setText("192.168.1.10");
    // Clearing the port must disable the accept button at once, and a valid number must enable it
    // again.
    dialogo.edPuertoAdmin->setText("");
    EXPECT_FALSE(dialogo.BtnAceptar->isEnabled());
    dialogo.edPuertoAdmin->setText("12100");
    EXPECT_TRUE(dialogo.BtnAceptar->isEnabled());
    return QDialog::Accepted;
  });
  // Changes the caller's config in place: the new address comes back padded, and the server port,
  // untouched in the dialog, keeps its value.
  EXPECT_TRUE(forms::ConfigurarServidor(config));
  EXPECT_EQ(config.AdminAddress, "192.168.001.010");
  EXPECT_EQ(config.AdminPort, 12100);
  EXPECT_EQ(config.ServerPort, 12005);
}

}  // namespace
}  // namespace app::admin::testing

#ifdef ADMINGARVENTOMU_PATH
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <QThread>

namespace app::admin::testing {
namespace {

// The program itself: a second start raises the first and ends with 0.
TEST(ProgramaAdmin, ASecondStartEndsWithZero) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A private runtime folder, set before the fork so that both starts inherit it and a copy of the
  // program already running on the machine does not interfere.
  const QByteArray entorno = dir.filePath("xdg").toUtf8();
  QDir().mkpath(entorno);
  ::setenv("XDG_RUNTIME_DIR", entorno.constData(), 1);
  const std::string carpeta = dir.path().toStdString();
  const pid_t primero = ::fork();
  // The child replaces itself with the program. If that fails it leaves with _exit, so it neither
  // returns into the test runner nor runs the parent's exit handlers.
  if (primero == 0) {
    ::execl(ADMINGARVENTOMU_PATH, ADMINGARVENTOMU_PATH, "--folder", carpeta.c_str(), "--sin-servidor", nullptr);
    ::_exit(127);
  }
  // The first one listens once its options file exists and its window shows.
  const QString opciones = dir.filePath("Admingarventomu.opc");
  // Waits up to 200 x 25 ms = 5 seconds for the file. Running out of time is not an error here;
  // the test goes on and the exit code decides.
  for (int i = 0; i < 200 && !QFileInfo::exists(opciones); ++i) QThread::msleep(25);
  // The file appears before the window is ready, so a little more time is given.
  QThread::msleep(300);
  // The timeout command ends a second start that hangs and returns 124, so the test fails instead
  // of blocking. The folder is quoted for the shell.
  const std::string segundo = std::string("timeout 20 ") + ADMINGARVENTOMU_PATH + " --folder '" + carpeta +
                              "' --sin-servidor >/dev/null 2>&1";
  const int estado = std::system(segundo.c_str());
  ::kill(primero, SIGTERM);
  // The first program is stopped and reaped before the checks, because a failing assertion returns
  // at once and would leave it running.
  int fin = 0;
  ::waitpid(primero, &fin, 0);
  // The exit code has a meaning only if the process ended normally, so that is required first.
  ASSERT_TRUE(WIFEXITED(estado));
  EXPECT_EQ(WEXITSTATUS(estado), 0);
}

}  // namespace
}  // namespace app::admin::testing
#endif
