// The protocol of the work done with serving stopped, the maintenance
// operations on the served folder and the rename of the old Equipos files,
// against EngineSrv serving a sample database.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "app/admin/copia_servidor.h"
#include "app/admin/estado_servidor.h"
#include "app/admin/mantenimiento_servidor.h"
#include "app/admin/servicio_detenido.h"
#include "app/admin/version_servidor.h"
#include "app/shell/datos_prueba.h"
#include "common/barra_progreso.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "engine/base/errors.h"
#include "engine/files/folder_lock.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_query.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/backup/backup_file.h"
#include "schema/crear_base_datos.h"
#include "tests/app/admin/admin_fixture.h"

namespace app::admin::testing {
namespace {

namespace fs = std::filesystem;

// Answers the questions whose text holds a key as given (0 Sí, 1 No),
// every other question Sí, and records everything shown.
class TRespuestasMantenimiento {
 public:
  // Keys are matched as substrings in the sorted order of the map, so when a text holds two keys
  // the smaller one decides. The lambda keeps `this`, so the object has to stay where it was built
  // for as long as dialogs can appear.
  explicit TRespuestasMantenimiento(std::map<QString, int> respuestas = {})
      : respuestas_(std::move(respuestas)), simuladas_([this](const common::TDialogoMostrado& d) {
          for (const auto& [clave, respuesta] : respuestas_)
            if (d.texto.contains(clave)) return respuesta;
          return 0;
        }) {}
  const std::vector<common::TDialogoMostrado>& Mostrados() const { return simuladas_.Mostrados(); }
  // Searches everything shown so far and not just the last dialog, so a question is still found
  // after a result message has followed it.
  bool Mostrado(const QString& texto) const {
    for (const auto& d : Mostrados())
      if (d.texto.contains(texto)) return true;
    return false;
  }
  // Gives an empty text when nothing was shown, so a failed expectation prints a difference where
  // back() on an empty vector would be undefined behaviour.
  QString Ultimo() const { return Mostrados().empty() ? QString() : Mostrados().back().texto; }
  QString UltimoTitulo() const { return Mostrados().empty() ? QString() : Mostrados().back().titulo; }

 private:
  // Declared before simuladas_, whose callback reads it, so it is built first and destroyed last.
  std::map<QString, int> respuestas_;
  common::TRespuestasSimuladas simuladas_;
};

// Fixture for work that stops and restarts serving. It keeps one administration session open for
// the whole test and hands it, with the state object built on it, to the operations through
// contexto_. The helpers fall into two kinds: those that read through the server in a session of
// their own, and those that open the table files directly and therefore need serving stopped.
class MantenimientoAdminTest : public AdminTest {
 protected:
  void SetUp() override {
    // Set ahead of the base SetUp so the flag is in place when that runs. The tests count on the
    // sample rows, such as the 7 of Matriculas.
    conMuestra_ = true;
    AdminTest::SetUp();
    admin_ = SesionAdmin();
    estado_ = std::make_unique<TEstadoServidor>(*admin_);
    // contexto_ gets plain pointers; admin_ and estado_ remain the owners and must outlive every
    // operation run with it.
    contexto_.sesionAdmin = admin_.get();
    contexto_.estado = estado_.get();
    // Counts the requests to close the program's data session. Copies of contexto_ made by the
    // tests carry the same lambda, so they add to the same counter.
    contexto_.cerrarSesionDatos = [this] { ++sesionesCerradas_; };
  }
  // A read of a workstation: the rows of `tabla` matching `donde`, or -1
  // when the server refused it.
  long long Filas(const std::string& tabla, const std::string& donde = {}) {
    // Each call logs in anew, so a result of 0 or more also proves that the server accepts
    // sessions at that moment. Query, database and session are locals and go in that order on
    // return, so the call leaves no workstation connected that could bring up the question about
    // connected users.
    try {
      auto sesion = Sesion(servidor_->Port(), "consulta", kClaveConsulta);
      sesion->AddPassword(std::string(schema::kDefaultTablePassword));
      engine::TEngineDatabase base;
      base.SetSessionName(sesion->SessionName());
      base.SetDatabaseName("BaseLectura");
      base.SetRemoteDatabase("DbGarvento");
      engine::TEngineQuery q;
      q.SetSessionName(sesion->SessionName());
      q.SetDatabaseName("BaseLectura");
      q.SQL().Add("Select * from " + tabla + (donde.empty() ? "" : " Where " + donde));
      q.Open();
      long long n = 0;
      // Walks the cursor to the end, so every row is fetched through the server and an error
      // halfway also ends in -1.
      for (q.First(); !q.Eof(); q.Next()) ++n;
      return n;
    } catch (const std::exception& e) {
      // Kept for the failure messages of the tests. A later successful call doesn't clear it, so
      // it is meaningful only right after a -1.
      ultimoError_ = e.what();
      return -1;
    }
  }
  // The sample rows of every main table that holds them, read in one session.
  long long FilasPrueba() {
    auto sesion = Sesion(servidor_->Port(), "consulta", kClaveConsulta);
    sesion->AddPassword(std::string(schema::kDefaultTablePassword));
    engine::TEngineDatabase base;
    base.SetSessionName(sesion->SessionName());
    base.SetDatabaseName("BaseMuestra");
    base.SetRemoteDatabase("DbGarvento");
    long long n = 0;
    for (const schema::TTableDef* def : schema::TablesOf(schema::TDatabaseKind::Main)) {
      // A table without the fPrueba column can't be asked for it: the query would fail and end the
      // whole count.
      if (def->FindField("fPrueba") == nullptr) continue;
      engine::TEngineQuery q;
      q.SetSessionName(sesion->SessionName());
      q.SetDatabaseName("BaseMuestra");
      q.SQL().Add("Select * from " + def->name + " Where fPrueba = True");
      q.Open();
      for (q.First(); !q.Eof(); q.Next()) ++n;
    }
    return n;
  }
  // Checks the table through its files and not through the server, so serving is stopped first and
  // the local session is closed before it starts again. It ends with Activar whatever the state
  // was before, so a test that calls it while stopped finds the server serving afterwards.
  bool MatriculasSana() {
    estado_->Desactivar([] {});
    engine::TEngineSession local;
    local.SetSessionName("VerificarMatriculas");
    local.AddPassword(std::string(schema::kDefaultTablePassword));
    engine::TEngineTable t;
    t.SetSessionName("VerificarMatriculas");
    t.SetTableName(CarpetaDatos() + "/Matriculas.DAT");
    const bool sana = t.VerifyTable();
    local.Close();
    estado_->Activar();
    return sana;
  }
  bool Sirviendo() {
    // Brings the state up to date first; otherwise the answer could be what estado_ knew before
    // the last operation.
    estado_->Refrescar();
    return estado_->Sirviendo();
  }
  // Lists the files that a table operation may leave beside the tables, recognised by a
  // three-letter extension ending in K or P in either case. For ".DAT" the size is 4 but ext[3] is
  // 'T', so it isn't listed.
  std::vector<std::string> Sobrantes() {
    std::vector<std::string> nombres;
    for (const auto& e : fs::directory_iterator(CarpetaDatos())) {
      const std::string ext = e.path().extension().string();
      if (ext.size() == 4 && (ext[3] == 'K' || ext[3] == 'P' || ext[3] == 'k' || ext[3] == 'p'))
        nombres.push_back(e.path().filename().string());
    }
    return nombres;
  }
  int Tablas() {
    int n = 0;
    // The comparison adds 1 or 0 and is case-sensitive, so "x.DAT" counts and "x.dat" doesn't.
    for (const auto& e : fs::directory_iterator(CarpetaDatos())) n += e.path().extension() == ".DAT";
    return n;
  }
  // Runs an operation on the served folder and reports what its progress window showed. titulo and
  // posicion are written when that window is destroyed; if the operation opens none they keep
  // their old values, which is how a test can tell that no window appeared.
  bool Ejecutar(TOperacionDatos operacion, QString* titulo = nullptr, int* posicion = nullptr) {
    return EjecutarOperacionDatos(operacion, contexto_, QString::fromStdString(CarpetaDatos()),
                                  std::string(schema::kDefaultTablePassword), [titulo, posicion] {
                                    auto* abierta = new common::TBarraProgresoAbierta;
                                    // The deleter is the last moment at which title and position
                                    // can be read. It also has to cast back to the real type,
                                    // since a void pointer can't be deleted.
                                    return std::shared_ptr<void>(abierta, [titulo, posicion](void* p) {
                                      auto* a = static_cast<common::TBarraProgresoAbierta*>(p);
                                      if (titulo) *titulo = a->Form()->windowTitle();
                                      if (posicion) *posicion = a->Form()->Posicion();
                                      delete a;
                                    });
                                  });
  }

  std::unique_ptr<engine::TEngineSession> admin_;
  // Built on *admin_ and declared after it, so it is destroyed while that session still exists.
  std::unique_ptr<TEstadoServidor> estado_;
  TSinServicio contexto_;
  int sesionesCerradas_ = 0;
  std::string ultimoError_;
};

// Goes through the outcomes of EjecutarSinServicio one after another, and the blocks depend on
// their order. ejecuciones is 0 after the refusal and 1 after the accepted run, and must still be
// 1 at the end, when the work is offered without a connection.
TEST_F(MantenimientoAdminTest, WorkWithServingStoppedAsksWhenOthersAreConnectedAndAlwaysServesAgain) {
  // This open session is the other user that makes the question appear. The accepted stop in the
  // second block ends it, which is why the blocks after that expect no question.
  auto consulta = Sesion(servidor_->Port(), "consulta", kClaveConsulta);
  int ejecuciones = 0;
  {
    // No: nothing stops, nothing runs; the workstation still reads.
    TRespuestasMantenimiento respuestas({{"Actualmente hay usuarios conectados", 1}});
    // The increment makes the lambda both count its run and return true, so a run would show as
    // Hecho and as a changed counter.
    EXPECT_EQ(EjecutarSinServicio(contexto_, [&] { return ++ejecuciones > 0; }), TResultadoSinServicio::Rechazado);
    EXPECT_EQ(ejecuciones, 0);
    EXPECT_TRUE(respuestas.Mostrado(TEstadoServidor::PreguntaDesactivar()));
    EXPECT_TRUE(Sirviendo());
    EXPECT_GT(Filas("Matriculas"), 0) << ultimoError_;
  }
  {
    // Sí: the workstation's session ends, the work runs stopped, serving again after.
    TRespuestasMantenimiento respuestas;
    bool paradoDurante = false;
    EXPECT_EQ(EjecutarSinServicio(contexto_,
                                  [&] {
                                    // The administration session survives the stop and answers -1
                                    // for the up time while nothing is served, so it can observe
                                    // the state from inside the work.
                                    paradoDurante = admin_->GetRemoteUpTime() == -1;
                                    return ++ejecuciones > 0;
                                  }),
              TResultadoSinServicio::Hecho);
    EXPECT_TRUE(paradoDurante);
    EXPECT_EQ(ejecuciones, 1);
    EXPECT_GE(sesionesCerradas_, 1);
    EXPECT_ANY_THROW(consulta->GetRemoteUpTime());
    EXPECT_TRUE(Sirviendo());
  }
  {
    // A failure, returned or raised, serves again too.
    TRespuestasMantenimiento respuestas;
    EXPECT_EQ(EjecutarSinServicio(contexto_, [] { return false; }), TResultadoSinServicio::Fallido);
    EXPECT_TRUE(Sirviendo());
    // The exception has to reach the caller unchanged, and serving must have been restored on its
    // way out.
    EXPECT_THROW(EjecutarSinServicio(contexto_, []() -> bool { throw std::runtime_error("fallo"); }),
                 std::runtime_error);
    EXPECT_TRUE(Sirviendo());
    EXPECT_TRUE(respuestas.Mostrados().empty()) << "nobody else connected: no question";
  }
  {
    // Stopped before: the work runs and serving stays stopped.
    estado_->Desactivar([] {});
    TRespuestasMantenimiento respuestas;
    EXPECT_EQ(EjecutarSinServicio(contexto_, [] { return true; }), TResultadoSinServicio::Hecho);
    EXPECT_FALSE(Sirviendo());
    estado_->Activar();
  }
  {
    // Not connected: the long warning, nothing runs.
    TSinServicio sinConexion;
    TRespuestasMantenimiento respuestas;
    // sinConexion has neither a session nor a state assigned, which counts as not connected.
    EXPECT_EQ(EjecutarSinServicio(sinConexion, [&] { return ++ejecuciones > 0; }),
              TResultadoSinServicio::NoConectado);
    EXPECT_EQ(respuestas.Ultimo(), MensajeDetenerServidor());
    EXPECT_EQ(ejecuciones, 1);
  }
}

// The engine error a workstation's login gets now (0: it logged in).
int CodigoLogin(const std::function<std::unique_ptr<engine::TEngineSession>()>& entrar) {
  try {
    // The session returned is dropped at once, so a successful login leaves nobody connected.
    // Exceptions other than engine errors pass through and fail the test.
    entrar();
  } catch (const engine::EEngineError& e) {
    return e.ErrorCode();
  }
  return 0;
}

// Refuses six operations in turn and looks at the server from within the question itself. At that
// moment serving must be stopped and a login refused; after the No, the operation returns false, a
// login works again and the data is as before.
TEST_F(MantenimientoAdminTest, EveryOperationStopsServingBeforeItsQuestionAndNoServesAgain) {
  auto login = [this] {
    return CodigoLogin([this] { return Sesion(servidor_->Port(), "consulta", kClaveConsulta); });
  };
  ASSERT_EQ(login(), 0);
  // The five operations and the restore, each answered No at its question.
  struct TCaso {
    QString pregunta;
    std::function<bool()> ejecutar;
  };
  int ventanas = 0, trasRestaurar = 0;
  TContextoCopia copia;
  copia.servicio = contexto_;
  copia.carpetaDatos = QString::fromStdString(CarpetaDatos());
  copia.clave = std::string(schema::kDefaultTablePassword);
  // Neither this window nor trasRestaurar may be reached once the question is refused; both
  // counters are checked to be 0 after the loop.
  copia.ventanaRestaurar = [&](const TDatosCopia&) { return ++ventanas > 0; };
  copia.trasRestaurar = [&] { ++trasRestaurar; };
  std::vector<TCaso> casos;
  for (TOperacionDatos op : {TOperacionDatos::BorrarPrueba, TOperacionDatos::ValidarPrueba, TOperacionDatos::Reparar,
                             TOperacionDatos::Optimizar, TOperacionDatos::Reindexar}) {
    // op is captured by value because the lambda runs after this loop has finished, whereas copia
    // in the next entry is a local that lives to the end of the test and can be captured by
    // reference.
    casos.push_back({TextosOperacion(op).pregunta, [this, op] { return Ejecutar(op); }});
  }
  casos.push_back({PreguntaRestaurar(), [&] { return RestaurarCopiaServidor(copia); }});
  // Counted before the refusals and compared after them: both deleting and validating the sample
  // data would change this number.
  const long long prueba = Filas("Matriculas", "fPrueba = True");
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.pregunta.toStdString());
    int codigoDurante = -1;
    bool paradoDurante = false;
    // The callback runs while the dialog is up, between the stop and the restart, so this is where
    // the stopped state can be seen. An unexpected dialog gets Sí and is then caught by the check
    // that exactly one was shown.
    common::TRespuestasSimuladas respuestas([&](const common::TDialogoMostrado& d) {
      if (d.texto != caso.pregunta) return 0;
      paradoDurante = admin_->GetRemoteUpTime() == -1;
      codigoDurante = login();
      return 1;
    });
    EXPECT_FALSE(caso.ejecutar());
    ASSERT_EQ(respuestas.Mostrados().size(), 1u) << "the question alone";
    EXPECT_TRUE(paradoDurante);
    EXPECT_EQ(codigoDurante, engine::ENGINE_REMOTENOLOGIN);
    EXPECT_TRUE(Sirviendo());
    EXPECT_EQ(login(), 0);
  }
  EXPECT_EQ(Filas("Matriculas", "fPrueba = True"), prueba) << "nothing ran";
  EXPECT_EQ(ventanas, 0);
  EXPECT_EQ(trasRestaurar, 0);

  // Not connected: the long warning alone, no question.
  TSinServicio sinConexion;
  // A copy that differs from copia in its service context alone, so a refusal can come only from
  // the missing connection.
  TContextoCopia copiaSinConexion = copia;
  copiaSinConexion.servicio = sinConexion;
  const std::vector<std::function<bool()>> sinConectar = {
      [&] {
        return EjecutarOperacionDatos(TOperacionDatos::Optimizar, sinConexion,
                                      QString::fromStdString(CarpetaDatos()), copia.clave);
      },
      [&] { return RestaurarCopiaServidor(copiaSinConexion); }};
  for (const auto& ejecutar : sinConectar) {
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(ejecutar());
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, MensajeDetenerServidor());
  }
}

// A workstation's update of every vehicle's unit code: the engine error it
// meets (0: it was written).
int ActualizarUnidades(engine::TEngineSession& sesion, const std::string& unidad) {
  try {
    engine::TEngineDatabase base;
    base.SetSessionName(sesion.SessionName());
    // The unit code becomes part of the database name, so writes with different codes use
    // different names in the same session, such as "BaseEscrituraANTES" and
    // "BaseEscrituraDURANTE".
    base.SetDatabaseName("BaseEscritura" + unidad);
    base.SetRemoteDatabase("DbGarvento");
    engine::TEngineQuery q;
    q.SetSessionName(sesion.SessionName());
    q.SetDatabaseName(base.DatabaseName());
    q.SQL().Add("Update Matriculas Set COD_UNIDAD = '" + unidad + "'");
    q.ExecSQL();
  } catch (const engine::EEngineError& e) {
    return e.ErrorCode();
  }
  return 0;
}

// Writes a different unit code at each stage and uses the codes as markers. ANTES goes in before
// the backup, VENTANA while its window is open, DURANTE is refused while the writes are held, and
// DESPUES goes in afterwards. The served table must end with DESPUES and the archive must hold
// VENTANA.
TEST_F(MantenimientoAdminTest, ABackupWhileServingHoldsTheWritesOnlyWhileTheArchiveIsWritten) {
  auto puesto = Sesion(servidor_->Port(), "UsrAplicacion", kClaveAplicacion);
  puesto->AddPassword(std::string(schema::kDefaultTablePassword));
  // Few retries and a short wait let the held write give up quickly with a lock timeout. It is
  // tried on the same thread that holds the writes, so waiting longer couldn't help: the hold
  // can't end until the attempt returns.
  puesto->SetLockRetryCount(2);
  puesto->SetLockWaitTime(60);
  ASSERT_EQ(ActualizarUnidades(*puesto, "ANTES"), 0);

  // The program's data session, as the administration program opens it.
  auto sesionDatos = Sesion(servidor_->Port(), "Admin", kClaveAdmin);
  sesionDatos->AddPassword(std::string(schema::kDefaultTablePassword));
  engine::TEngineDatabase base;
  base.SetSessionName(sesionDatos->SessionName());
  base.SetDatabaseName("BaseAdmin");
  base.SetRemoteDatabase("DbGarvento");
  int cerradas = 0;

  QTemporaryDir copias;
  const std::string archivo = copias.path().toStdString() + "/copia.bck";
  TContextoCopia copia;
  copia.servicio = contexto_;
  copia.carpetaDatos = QString::fromStdString(CarpetaDatos());
  copia.clave = std::string(schema::kDefaultTablePassword);
  copia.ahora = [] { return QDateTime(QDate(2026, 12, 17), QTime(9, 30)); };
  // Opens the database on first use and returns the same object afterwards. It stays owned by the
  // test, so the pointer is valid until the test ends.
  copia.abrirBase = [&] {
    if (!base.Connected()) base.Open();
    return &base;
  };
  // Counts the request and leaves the database open; it is destroyed with the test's other locals.
  copia.cerrarBase = [&] { ++cerradas; };
  int errorAntes = -1, errorDurante = -1, ventanas = 0;
  bool sirviendoDurante = false;
  // Takes the place of the backup window. It receives the means to hold the writes, makes the
  // archive itself, and reports the folder and name chosen through datos; returning false means
  // that no backup was made.
  copia.ventanaCopia = [&](TDatosCopia& datos, const std::function<std::shared_ptr<void>()>& retener) {
    ++ventanas;
    // The user reads the window: nothing is held yet.
    errorAntes = ActualizarUnidades(*puesto, "VENTANA");
    // An empty function would mean that the writes can't be held; giving up here makes the final
    // expectation on HacerCopiaServidor fail.
    if (!retener) return false;
    {
      // The writes are held for as long as this pointer lives. The inner block ends the hold
      // before the window returns, so the backup settings can then be written through the server.
      const std::shared_ptr<void> retencion = retener();
      sirviendoDurante = admin_->GetRemoteUpTime() != -1;
      errorDurante = ActualizarUnidades(*puesto, "DURANTE");
      schema::backup::TBackupFile archivoCopia;
      // Tells the backup that its caller already holds the server's writes, which retencion does
      // at this point.
      archivoCopia.ServerWritesHeld = true;
      if (!archivoCopia.Backup({CarpetaDatos() + "/*"}, archivo)) return false;
    }
    datos.ruta = copias.path() + "/";
    datos.nombre = QStringLiteral("Copia Flota");
    return true;
  };
  TRespuestasMantenimiento respuestas;
  EXPECT_TRUE(HacerCopiaServidor(copia));
  EXPECT_EQ(ventanas, 1);
  EXPECT_TRUE(respuestas.Mostrados().empty()) << "no question: serving goes on";
  EXPECT_TRUE(sirviendoDurante);
  EXPECT_EQ(errorAntes, 0);
  EXPECT_EQ(errorDurante, engine::ENGINE_LOCKTIMEOUT) << "writes wait while the archive is written";
  EXPECT_EQ(ActualizarUnidades(*puesto, "DESPUES"), 0) << "and go on afterwards, in the same session";
  EXPECT_EQ(sesionesCerradas_, 0) << "the program's own session was not closed for it";
  EXPECT_EQ(cerradas, 1);
  EXPECT_EQ(Filas("Matriculas", "COD_UNIDAD = 'DESPUES'"), 7);
  // The name given by the window has travelled through datos into the settings table, and is read
  // back here by a separate session.
  EXPECT_EQ(Filas("BdRedConfig", "NomBackup = 'Copia Flota'"), 1) << "the settings written through the server";

  // The archive holds the state of the moment it was written.
  QTemporaryDir restaurada;
  // Restored into a second temporary folder, so the served files stay untouched and the archive
  // can be read by a local session without the server.
  schema::backup::TBackupFile lectura;
  ASSERT_TRUE(lectura.Restore(archivo, restaurada.path().toStdString()));
  engine::TEngineSession local;
  local.SetSessionName("LecturaCopiaServida");
  local.AddPassword(std::string(schema::kDefaultTablePassword));
  engine::TEngineDatabase copiaLeida;
  copiaLeida.SetSessionName("LecturaCopiaServida");
  copiaLeida.SetDatabaseName("BaseCopiaServida");
  copiaLeida.SetDirectory(restaurada.path().toStdString());
  copiaLeida.Open();
  engine::TEngineQuery q;
  q.SetSessionName("LecturaCopiaServida");
  q.SetDatabaseName("BaseCopiaServida");
  q.SQL().Add("Select COD_UNIDAD From Matriculas");
  q.Open();
  int filas = 0;
  // VENTANA was the last write accepted before the hold, so every archived row must carry it:
  // DURANTE was refused and DESPUES came later.
  for (q.First(); !q.Eof(); q.Next(), ++filas) EXPECT_EQ(q.FieldByName("COD_UNIDAD").AsString(), "VENTANA");
  // Needed beside the loop, which would pass without checking anything if the table came back
  // empty.
  EXPECT_EQ(filas, 7);
}

// Follows the claim on the data folder between the server and a restore. Serving keeps it claimed,
// stopping frees it, and while the restore has it the server can't start serving.
TEST_F(MantenimientoAdminTest, TheServerFreesItsFolderWhileStoppedAndDoesNotServeWhileARestoreHoldsIt) {
  engine::TFolderLock restauracion;
  std::string error;
  EXPECT_EQ(restauracion.Acquire(CarpetaDatos(), error), engine::TFolderLock::TResult::kHeld) << "serving: claimed";
  estado_->Desactivar([] {});
  ASSERT_FALSE(Sirviendo());
  ASSERT_EQ(restauracion.Acquire(CarpetaDatos(), error), engine::TFolderLock::TResult::kTaken) << error;
  // Activar doesn't raise an error when the folder is taken; the refusal shows only in the state
  // that Sirviendo reads.
  estado_->Activar();
  EXPECT_FALSE(Sirviendo()) << "no serving over a folder a restore writes";
  // The claim has to go before the second Activar, since the server needs the folder for itself to
  // serve.
  restauracion.Release();
  estado_->Activar();
  EXPECT_TRUE(Sirviendo());
  EXPECT_EQ(restauracion.Acquire(CarpetaDatos(), error), engine::TFolderLock::TResult::kHeld);
  EXPECT_EQ(Filas("Matriculas"), 7);
}

// Validating keeps the rows and turns their fPrueba mark off, so the counts by table stay the same
// and the count of marked rows falls to 0. Deleting afterwards finds nothing marked and must end
// before its question.
TEST_F(MantenimientoAdminTest, ValidatingKeepsTheSampleRowsAndDeletingThenSaysThereIsNothingToDelete) {
  const long long matriculas = Filas("Matriculas");
  ASSERT_EQ(matriculas, 7) << ultimoError_;
  ASSERT_EQ(Filas("Matriculas", "fPrueba = False"), 0);
  const long long muestra = FilasPrueba();
  // A floor for the sample, so that the 0 expected after validating means the marks were removed
  // and not that there were none.
  ASSERT_GT(muestra, 100);
  const long long stock = Filas("StockRep");
  ASSERT_GT(stock, 0);
  QString titulo;
  {
    TRespuestasMantenimiento respuestas;
    EXPECT_TRUE(Ejecutar(TOperacionDatos::ValidarPrueba, &titulo));
    EXPECT_TRUE(respuestas.Mostrado("¿Desea Validar los datos de prueba?"));
    EXPECT_EQ(respuestas.Ultimo(), "Los datos de prueba se han Validado correctamente");
    EXPECT_EQ(respuestas.UltimoTitulo(), "Datos de Prueba");
  }
  EXPECT_EQ(titulo.toStdString(), "Validando Datos");
  EXPECT_TRUE(Sirviendo());
  EXPECT_EQ(Filas("Matriculas"), 7);
  EXPECT_EQ(Filas("Matriculas", "fPrueba = True"), 0);
  EXPECT_EQ(FilasPrueba(), 0) << "of " << muestra;
  EXPECT_EQ(Filas("StockRep"), stock);
  {
    // Nothing left to delete: the user is told why, neither asked nor told
    // it went well, and serving goes on.
    TRespuestasMantenimiento respuestas;
    // Cleared because the validation left its title here; Ejecutar writes to it only if a progress
    // window was opened, so it must still be empty afterwards.
    titulo.clear();
    EXPECT_FALSE(Ejecutar(TOperacionDatos::BorrarPrueba, &titulo));
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Ultimo(), shell::kTextoSinDatosPrueba);
    EXPECT_EQ(respuestas.UltimoTitulo(), "Datos de Prueba");
  }
  EXPECT_TRUE(titulo.isEmpty()) << "no progress window";
  EXPECT_TRUE(Sirviendo());
  EXPECT_EQ(Filas("Matriculas"), 7);
  EXPECT_EQ(Filas("StockRep"), stock);
  EXPECT_TRUE(Sobrantes().empty());
}

// Refuses the deletion first and then accepts it. The tables of sample data must end empty, while
// the rows that belong to the installation keep their exact counts.
TEST_F(MantenimientoAdminTest, DeletingSampleDataEmptiesTheSampleTablesAndLeavesTheInstallationRows) {
  {
    // No to the operation's question: nothing goes, serving again.
    TRespuestasMantenimiento respuestas({{"¿Desea borrar los datos de prueba?", 1}});
    EXPECT_FALSE(Ejecutar(TOperacionDatos::BorrarPrueba));
    EXPECT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(Filas("Matriculas"), 7);
  }
  // Taken before the deletion and compared after it, in addition to the fixed numbers below.
  const long long config = Filas("Config"), usuarios = Filas("BdRedUsuarios");
  {
    TRespuestasMantenimiento respuestas;
    EXPECT_TRUE(Ejecutar(TOperacionDatos::BorrarPrueba));
    // The first dialog is the operation's question and the last one its result, so both are
    // checked from the same record.
    EXPECT_EQ(respuestas.Mostrados().front().titulo, "Borrar datos de prueba");
    EXPECT_EQ(respuestas.Ultimo(), "Los datos de prueba se han eliminado correctamente");
  }
  for (const char* vacia : {"Matriculas", "StockRep", "Empresas"}) EXPECT_EQ(Filas(vacia), 0) << vacia;
  const std::pair<const char*, long long> intactas[] = {
      {"Config", 1}, {"BdRedUsuarios", 3}, {"Meses", 12}, {"Anios", 2}};
  for (const auto& [tabla, filas] : intactas) EXPECT_EQ(Filas(tabla), filas) << tabla;
  EXPECT_EQ(Filas("Config"), config);
  EXPECT_EQ(Filas("BdRedUsuarios"), usuarios);
  EXPECT_TRUE(Sobrantes().empty());
  EXPECT_TRUE(Sirviendo());
}

// Damages an index, repairs it, then optimizes and reindexes the healthy folder, and finally
// repairs with a file that isn't a table. The last part checks that one bad file is reported
// without keeping serving stopped.
TEST_F(MantenimientoAdminTest, RepairMendsADamagedIndexAndEveryTableOperationTellsHowItWent) {
  {
    // An index page overwritten: the table verifies damaged until repaired.
    std::fstream indice(CarpetaDatos() + "/Matriculas.IDX", std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(indice.good());
    // Eight bytes are overwritten from offset 2 * 4096 + 40 = 8232. The file is opened for reading
    // and writing together because opening it for writing alone would empty it.
    indice.seekp(2 * 4096 + 40);
    indice.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
  }
  // Proves that the damage is detected; without it a repair that did nothing could pass.
  ASSERT_FALSE(MatriculasSana());
  const int tablas = Tablas();
  // More than 100 tables are needed for the progress bar to pass its end at least once.
  ASSERT_GT(tablas, 100);
  QString titulo;
  int posicion = -1;
  {
    TRespuestasMantenimiento respuestas;
    EXPECT_TRUE(Ejecutar(TOperacionDatos::Reparar, &titulo, &posicion));
    EXPECT_EQ(respuestas.Ultimo(), "Las Bases de Datos se han Reparado correctamente");
    EXPECT_EQ(respuestas.UltimoTitulo(), "Reparar Bd´s");
  }
  EXPECT_EQ(titulo, "Reparando Bases de Datos");
  // With 120 tables, for example, the bar reaches 100, starts again at 1 and stops at 20, which is
  // 120 % 100.
  EXPECT_EQ(posicion, tablas % 100) << "the bar runs 1..100 and starts again at 1";
  EXPECT_TRUE(Sirviendo());
  EXPECT_EQ(Filas("Matriculas"), 7);
  EXPECT_EQ(Filas("Matriculas", "CODIGO > 0"), 7) << "the repaired index answers";

  struct Caso {
    TOperacionDatos operacion;
    const char* titulo;
    const char* exito;
  };
  const Caso casos[] = {
      {TOperacionDatos::Optimizar, "Optimizando Bases de Datos", "Las Bases de Datos se han Optimizaado correctamente"},
      {TOperacionDatos::Reindexar, "Reindexando Bases de Datos", "Las Bases de Datos se han Reindexado correctamente"},
  };
  // The texts are compared whole, so the table above must match what the program shows letter by
  // letter. After each operation the folder must hold no leftovers and the rows must still be
  // readable through the server.
  for (const Caso& c : casos) {
    TRespuestasMantenimiento respuestas;
    EXPECT_TRUE(Ejecutar(c.operacion, &titulo));
    EXPECT_EQ(titulo, c.titulo);
    EXPECT_EQ(respuestas.Ultimo(), c.exito);
    EXPECT_TRUE(Sobrantes().empty()) << c.titulo;
    EXPECT_EQ(Filas("Matriculas"), 7) << c.titulo;
  }
  EXPECT_TRUE(MatriculasSana());

  // A table file that is no table: the others are still done, the failure
  // follows the error text, serving starts again.
  {
    // The .DAT extension makes the repair take this file for a table, and its content makes that
    // fail. The inner block closes it, so the text is on disk before the repair starts.
    std::ofstream basura(CarpetaDatos() + "/Basura.DAT", std::ios::binary);
    basura << "esto no es una tabla";
  }
  QTemporaryDir registro;
  ASSERT_TRUE(registro.isValid());
  const QString errores = registro.filePath("AdminGarventoMU_Errores.txt");
  // The log path is set by a static call and would outlast this test, so it is set again as soon
  // as the operation ends, before the temporary folder goes away.
  common::tExcepcion::EstablecerRutaRegistro(errores);
  TRespuestasMantenimiento respuestas;
  EXPECT_FALSE(Ejecutar(TOperacionDatos::Reparar));
  common::tExcepcion::EstablecerRutaRegistro(QString());
  EXPECT_TRUE(respuestas.Ultimo().startsWith(
      "Ha sucedido un error al Reparar las Bases de Datos, pongase en contacto con su proveedor."));
  EXPECT_TRUE(respuestas.Ultimo().contains("Basura")) << respuestas.Ultimo().toStdString();
  // Spanish for the user; the engine's words in the error log.
  EXPECT_FALSE(respuestas.Ultimo().contains("Table Engine")) << respuestas.Ultimo().toStdString();
  const std::string log = LeerFichero(errores.toStdString());
  EXPECT_NE(log.find("Basura"), std::string::npos) << log;
  EXPECT_NE(log.find("Table Engine Error"), std::string::npos) << log;
  EXPECT_TRUE(Sirviendo());
  EXPECT_EQ(Filas("Matriculas"), 7);
}

TEST_F(MantenimientoAdminTest, OldEquiposFilesAreRenamedOnceAndNeverOverAnExistingFile) {
  const QString datos = QString::fromStdString(CarpetaDatos());
  // ASSERT_TRUE needs a function that returns void, and a failure here leaves just the lambda and
  // not the test.
  auto escribir = [&](const QString& nombre, const QByteArray& bytes) {
    QFile f(datos + "/" + nombre);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  auto leer = [&](const QString& nombre) {
    QFile f(datos + "/" + nombre);
    // A missing file reads as empty, so a comparison with expected bytes also fails when the file
    // isn't there.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  // Each file holds its own old extension, such as "viejo.IDX", so its content shows where it came
  // from after the rename.
  for (const char* ext : {".DAT", ".IDX", ".BLB"}) escribir(QStringLiteral("Equipos") + ext, QByteArray("viejo") + ext);
  escribir("EquiposVehi.DAT", "ya existe");

  auto sesion = Sesion(servidor_->Port(), "Admin", kClaveAdmin);
  sesion->AddPassword(std::string(schema::kDefaultTablePassword));
  engine::TEngineDatabase base;
  base.SetSessionName(sesion->SessionName());
  base.SetDatabaseName("BaseConfig");
  base.SetRemoteDatabase("DbGarvento");
  base.Open();
  engine::TEngineTable config;
  config.SetSessionName(sesion->SessionName());
  config.SetDatabaseName("BaseConfig");
  config.SetTableName("BdRedConfig");
  config.Open();
  // A database from before the rename.
  config.Edit();
  config.FieldByName("NumModifi").Clear();
  config.Post();
  auto numModifi = [&] {
    // Refreshed because RenombrarEquiposVehi changes the row elsewhere and this open table could
    // still show the earlier value. Null is read as 0, the state before the rename.
    config.Refresh();
    return config.FieldByName("NumModifi").IsNull() ? 0 : config.FieldByName("NumModifi").AsInteger();
  };
  ASSERT_EQ(numModifi(), 0);
  QStringList registro;
  RenombrarEquiposVehi(base, datos, &registro);
  // Marked as done although Equipos.DAT couldn't be moved, so that file isn't tried again later.
  EXPECT_EQ(numModifi(), 1);
  EXPECT_EQ(leer("EquiposVehi.DAT"), "ya existe");
  EXPECT_EQ(leer("Equipos.DAT"), "viejo.DAT") << "left where it was, and noted";
  EXPECT_EQ(registro.size(), 1);
  EXPECT_EQ(leer("EquiposVehi.IDX"), "viejo.IDX");
  EXPECT_EQ(leer("EquiposVehi.BLB"), "viejo.BLB");
  EXPECT_FALSE(QFile::exists(datos + "/Equipos.IDX"));

  // Once done, never again.
  QFile::remove(datos + "/EquiposVehi.DAT");
  escribir("Equipos.IDX", "otro");
  RenombrarEquiposVehi(base, datos);
  EXPECT_TRUE(QFile::exists(datos + "/Equipos.DAT"));
  EXPECT_EQ(leer("Equipos.IDX"), "otro");
  EXPECT_FALSE(QFile::exists(datos + "/EquiposVehi.DAT"));
}

}  // namespace
}  // namespace app::admin::testing

namespace app::admin::testing {
namespace {

// Adds what the version check needs: an options file, a data connection opened on demand and an
// upgrade function that the tests control. The default upgrade changes no table; it counts its
// calls, notes whether serving was stopped and returns actualizacionBien_, so success and failure
// can be chosen by each test.
class VersionAdminTest : public MantenimientoAdminTest {
 protected:
  void SetUp() override {
    MantenimientoAdminTest::SetUp();
    opciones_ = std::make_unique<TFicheroOpciones>(dir_.filePath("Admingarventomu.opc"));
    opciones_->Leer();
    // Replaced before contexto_ is copied into comprobacion_ below; a later change wouldn't reach
    // the copy. The data connection must really be closed here, since the service is about to stop
    // under it.
    contexto_.cerrarSesionDatos = [this] {
      ++sesionesCerradas_;
      CerrarBase();
    };
    comprobacion_.servicio = contexto_;
    comprobacion_.carpetaDatos = QString::fromStdString(CarpetaDatos());
    comprobacion_.clave = std::string(schema::kDefaultTablePassword);
    comprobacion_.opciones = opciones_.get();
    comprobacion_.conectado = "Admin";
    // Logs in and opens the database on the first call and returns the same object until
    // CerrarBase drops it; the next call then starts a new session.
    comprobacion_.abrirBase = [this] {
      if (!base_) {
        sesionBd_ = Sesion(servidor_->Port(), "Admin", kClaveAdmin);
        sesionBd_->AddPassword(std::string(schema::kDefaultTablePassword));
        base_ = std::make_unique<engine::TEngineDatabase>();
        base_->SetSessionName(sesionBd_->SessionName());
        base_->SetDatabaseName("BaseVersion");
        base_->SetRemoteDatabase("DbGarvento");
        base_->Open();
      }
      return base_.get();
    };
    comprobacion_.cerrarBase = [this] { CerrarBase(); };
    comprobacion_.registro = [this](const QString& linea) { registro_ << linea; };
    comprobacion_.actualizarEstructura = [this](const QString&) {
      ++actualizaciones_;
      // Taken from inside the upgrade, the only moment at which the stop can be seen, because
      // serving is back when the check returns.
      paradoAlActualizar_ = admin_->GetRemoteUpTime() == -1;
      return actualizacionBien_;
    };
  }
  void TearDown() override {
    // Closes the data connection before the base fixture is taken down.
    CerrarBase();
    MantenimientoAdminTest::TearDown();
  }
  void CerrarBase() {
    // The database works under the session's name, so it goes before the session.
    base_.reset();
    sesionBd_.reset();
  }
  void PonerVersion(const QString& version) {
    comprobacion_.abrirBase();
    engine::TEngineTable config;
    config.SetSessionName(sesionBd_->SessionName());
    config.SetDatabaseName("BaseVersion");
    config.SetTableName("BdRedConfig");
    config.Open();
    config.Edit();
    config.FieldByName("sVersionAdmin").SetAsString(version.toStdString());
    config.Post();
    config.Close();
    // Leaves no connection behind, so the check that follows opens its own and doesn't find this
    // one as another connected user.
    CerrarBase();
  }
  // Reads the stamp from the table in a fresh connection, so it shows what was stored and not a
  // value kept by the check.
  QString Version() {
    comprobacion_.abrirBase();
    engine::TEngineTable config;
    config.SetSessionName(sesionBd_->SessionName());
    config.SetDatabaseName("BaseVersion");
    config.SetTableName("BdRedConfig");
    config.Open();
    const QString v = QString::fromStdString(config.FieldByName("sVersionAdmin").AsString());
    config.Close();
    CerrarBase();
    return v;
  }
  // Reads the version from the options file on disk: one length byte at offset 280 and four
  // characters after it. substr throws if the file is shorter than 280 bytes.
  std::string BytesVersionOpciones() { return LeerFichero(dir_.filePath("Admingarventomu.opc").toStdString()).substr(280, 5); }

  std::unique_ptr<TFicheroOpciones> opciones_;
  TComprobacionVersion comprobacion_;
  std::unique_ptr<engine::TEngineSession> sesionBd_;
  std::unique_ptr<engine::TEngineDatabase> base_;
  QStringList registro_;
  int actualizaciones_ = 0;
  bool paradoAlActualizar_ = false;
  bool actualizacionBien_ = true;
};

// Only the first four characters take part and are compared by character order. "1.99" comes
// before "2.00" because '1' < '2', an empty version comes before any other, and "2.001" is cut to
// "2.00" and so isn't later than "2.00".
TEST(VersionAdmin, VersionsCompareOrdinallyOnFourCharacters) {
  const std::tuple<const char*, const char*, bool> casos[] = {
      {"2.00", "", true},      {"2.00", "1.99", true},   {"2.00", "2.00", false},
      {"2.00", "2.01", false}, {"2.00", "2.00x", false}, {"2.001", "2.00", false},
  };
  for (const auto& [nueva, guardada, posterior] : casos)
    EXPECT_EQ(VersionPosterior(nueva, guardada), posterior) << nueva << " / " << guardada;
}

// Takes the same database through a failed upgrade, a successful one and two checks with nothing
// to do. actualizaciones_ runs across the blocks: 1, then 2, and still 2 at the end.
TEST_F(VersionAdminTest, AnOlderDatabaseIsUpgradedWithServingStoppedAndStampedOnlyAfterASuccess) {
  PonerVersion("");
  // The version is kept in two places, the database and the options file, and both are emptied so
  // that either stamp can be seen to appear.
  opciones_->Opciones().VersionGuardada.clear();
  opciones_->Guardar();
  {
    // A failed upgrade: nothing stamped, serving again, logged.
    actualizacionBien_ = false;
    TRespuestasMantenimiento respuestas;
    EXPECT_EQ(ComprobarVersion(comprobacion_), TResultadoVersion::NoActualizada);
    EXPECT_EQ(actualizaciones_, 1);
    EXPECT_TRUE(paradoAlActualizar_);
    EXPECT_TRUE(Sirviendo());
    EXPECT_EQ(Version(), "");
    // Length 0 followed by four zero bytes. The explicit 5 is needed because a plain literal would
    // end at its first zero.
    EXPECT_EQ(BytesVersionOpciones(), std::string("\x00\x00\x00\x00\x00", 5));
    EXPECT_FALSE(registro_.isEmpty());
  }
  {
    // The next connection tries again.
    actualizacionBien_ = true;
    TRespuestasMantenimiento respuestas;
    EXPECT_EQ(ComprobarVersion(comprobacion_), TResultadoVersion::Actualizada);
    EXPECT_EQ(actualizaciones_, 2);
    EXPECT_TRUE(paradoAlActualizar_);
    EXPECT_TRUE(Sirviendo());
    EXPECT_EQ(Version(), "2.00");
    // Length 4 and the text "2.00". The literal is split in two because a hex escape takes every
    // hex digit that follows, so "\x042" would be read as the single byte 0x42.
    EXPECT_EQ(BytesVersionOpciones(), std::string("\x04" "2.00", 5));
  }
  {
    // Up to date, or stamped by a newer program: untouched.
    TRespuestasMantenimiento respuestas;
    EXPECT_EQ(ComprobarVersion(comprobacion_), TResultadoVersion::AlDia);
    // Stamped later than the program's own 2.00, so the check must neither upgrade nor write the
    // older number over it.
    PonerVersion("2.01");
    EXPECT_EQ(ComprobarVersion(comprobacion_), TResultadoVersion::AlDia);
    EXPECT_EQ(actualizaciones_, 2);
    EXPECT_EQ(Version(), "2.01");
  }
}

TEST_F(VersionAdminTest, WithAWorkstationConnectedTheUpgradeAsksAndNoLeavesEverythingServing) {
  PonerVersion("");
  // Stays open through the refusal, so the question comes up again in the second block, where the
  // default answer Sí lets the upgrade go on.
  auto consulta = Sesion(servidor_->Port(), "consulta", kClaveConsulta);
  {
    TRespuestasMantenimiento respuestas({{"Actualmente hay usuarios conectados", 1}});
    EXPECT_EQ(ComprobarVersion(comprobacion_), TResultadoVersion::NoActualizada);
    EXPECT_TRUE(respuestas.Mostrado(TEstadoServidor::PreguntaDesactivar()));
    EXPECT_EQ(actualizaciones_, 0);
    EXPECT_TRUE(Sirviendo());
    EXPECT_GT(Filas("Matriculas"), 0);
    EXPECT_EQ(Version(), "");
  }
  {
    TRespuestasMantenimiento respuestas;
    EXPECT_EQ(ComprobarVersion(comprobacion_), TResultadoVersion::Actualizada);
    EXPECT_EQ(actualizaciones_, 1);
    EXPECT_TRUE(Sirviendo());
    EXPECT_EQ(Version(), "2.00");
    EXPECT_EQ(Filas("Matriculas"), 7) << "a new session reads again";
  }
}

}  // namespace
}  // namespace app::admin::testing

namespace app::admin::testing {
namespace {

// The installation table restamped by engsh (the server stopped meanwhile).
void RestamparUsuariosAdmin(const std::string& datos, const std::string& clave, int version) {
  // Written beside the data folder and not in it, so the served folder gets no extra file.
  const std::string fichero = datos + "/../clave-tablas.txt";
  // The stream is a temporary that closes at the end of this statement, so the password is on disk
  // before the command reads it.
  std::ofstream(fichero) << clave << "\n";
  const std::string orden = std::string(ENGSH_PATH) + " --table-password-file " + fichero + " restructure " + datos +
                            " BdRedUsuarios --user-version " + std::to_string(version) + " --no-backup >/dev/null 2>&1";
  ASSERT_EQ(std::system(orden.c_str()), 0) << orden;
}

std::uint16_t VersionTablaAdmin(const std::string& datos, const std::string& tabla) {
  // Opens the table file directly, so serving must be stopped by the caller. The inner block
  // destroys the table before its session is closed.
  engine::TEngineSession local;
  local.SetSessionName("VersionTablaAdmin");
  local.AddPassword(std::string(schema::kDefaultTablePassword));
  std::uint16_t version = 0;
  {
    engine::TEngineTable t;
    t.SetSessionName("VersionTablaAdmin");
    t.SetTableName(datos + "/" + tabla + ".DAT");
    version = t.GetUserMajorVersion();
  }
  local.Close();
  return version;
}

// Runs the real structure upgrade on users tables stamped with older versions. From 2 the step
// fails and every table file must come back byte for byte; from 1 it succeeds and reaches 3.
TEST_F(VersionAdminTest, TheRealUpgradeBringsTheUsersTableUpAndAFailureIsSilentAndLeavesTheFolderAsItWas) {
  PonerVersion("");
  const std::string clave(schema::kDefaultTablePassword);
  // Replaces the fixture's upgrade with the real one. The last argument decides whether a failure
  // is shown to the user: false here, true in the start-up case below.
  comprobacion_.actualizarEstructura = [clave](const QString& carpeta) {
    return ActualizarEstructuraCarpeta(carpeta, clave, false);
  };
  // engsh works on the files themselves, so serving is stopped around it and started again for the
  // check.
  auto restampar = [&](int version) {
    estado_->Desactivar([] {});
    RestamparUsuariosAdmin(CarpetaDatos(), clave, version);
    estado_->Activar();
  };
  {
    // At 2 without fActivo the step fails: put back, nothing shown, no stamp.
    restampar(2);
    estado_->Desactivar([] {});
    std::map<std::string, std::string> antes;
    // The copy of each table's bytes is taken with serving stopped and after the restamp, so it is
    // the state to which the failed upgrade must return.
    for (const auto& e : fs::directory_iterator(CarpetaDatos()))
      if (e.path().extension() == ".DAT") antes[e.path().filename().string()] = LeerFichero(e.path().string());
    estado_->Activar();
    TRespuestasMantenimiento respuestas;
    EXPECT_EQ(ComprobarVersion(comprobacion_), TResultadoVersion::NoActualizada);
    EXPECT_TRUE(respuestas.Mostrados().empty()) << respuestas.Ultimo().toStdString();
    EXPECT_TRUE(Sirviendo());
    EXPECT_EQ(Version(), "");
    estado_->Desactivar([] {});
    // Compared with serving stopped again; equal bytes show that the failed step was undone and
    // not merely reported.
    for (const auto& [nombre, bytes] : antes) EXPECT_EQ(LeerFichero(CarpetaDatos() + "/" + nombre), bytes) << nombre;
    // At start-up (and after a restore) the same failure is told.
    TRespuestasMantenimiento arranque;
    EXPECT_FALSE(ActualizarEstructuraCarpeta(QString::fromStdString(CarpetaDatos()), clave, true));
    EXPECT_EQ(arranque.Ultimo(), "Ha habido un error, pongase en contacto con su proveedor");
    estado_->Activar();
  }
  {
    // At 1 it reaches 3 without fActivo, and the version is stamped.
    restampar(1);
    TRespuestasMantenimiento respuestas;
    EXPECT_EQ(ComprobarVersion(comprobacion_), TResultadoVersion::Actualizada);
    EXPECT_TRUE(Sirviendo());
    EXPECT_EQ(Version(), "2.00");
    estado_->Desactivar([] {});
    EXPECT_EQ(VersionTablaAdmin(CarpetaDatos(), "BdRedUsuarios"), 3);
    estado_->Activar();
    // The three users of the sample are still there after the table was rebuilt at its new
    // version.
    EXPECT_EQ(Filas("BdRedUsuarios"), 3);
  }
}

}  // namespace
}  // namespace app::admin::testing
