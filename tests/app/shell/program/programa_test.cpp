// GarventoMU run by scripts against EngineSrv: the first start of the day
// with its daily update and the vehicle list, a second start, a second
// instance, a read-only user, a record held by another workstation, a
// refused login, a lost server, the scripted close and the modules' windows
// behind the main window's actions.
#include <gtest/gtest.h>
#include <signal.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/calc/avisos.h"
#include "app/shell/arranque.h"
#include "app/shell/cargar_configuracion.h"
#include "app/shell/campos.h"
#include "app/shell/tabla_abierta.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/crear_base_datos.h"
#include "tests/app/shell/core/servidor_fixture.h"
#include "tests/app/shell/program/proceso.h"

namespace app::shell {
namespace {

namespace fs = std::filesystem;
using testing::TProceso;
using testing::TServidorPrueba;

class ProgramaTest : public testing::ServidorTest {
 protected:
  void SetUp() override {
    ServidorTest::SetUp();
    runtime_ = testing::PrepararCarpetaPrograma(carpeta_);
  }
  // A script for `usuario` with `extra` lines; the program's record goes to
  // registro.txt. `reales`: the real services run (salida), else the
  // recording stand-ins (registro).
  std::string Guion(const std::string& usuario, const std::string& extra, const std::string& nombre = "guion.txt",
                    bool reales = false) {
    const std::string fichero = carpeta_.Ruta(nombre);
    std::ofstream(fichero) << "puerto " << servidor_->Puerto() << "\nusuario " << usuario << "\nclave-fichero "
                           << carpeta_.Ruta(usuario + ".pw") << "\nhoy "
                           << testing::DiaPrueba().toString("yyyy-MM-dd").toStdString()
                           << (reales ? "\nsalida " : "\nregistro ") << carpeta_.Ruta("registro.txt") << "\n"
                           << extra;
    return fichero;
  }
  int Ejecutar(const std::vector<std::string>& extra, double segundos = 60) {
    std::vector<std::string> args = {"--folder", carpeta_.Ruta("prog")};
    args.insert(args.end(), extra.begin(), extra.end());
    TProceso p(GARVENTOMU_PATH, args, runtime_);
    return p.Esperar(segundos);
  }
  std::string Registro() const { return testing::LeerFichero(carpeta_.Ruta("registro.txt")); }
  std::string Errores() const { return testing::LeerFichero(carpeta_.Ruta("prog/GarventoMU_Errores.txt")); }
  // Reads a value through a session of the test's own, as Admin.
  template <class F>
  void ConSesion(F&& lectura) {
    TPrograma lector(TNombresBases{"Lector", "LectorLocal", "MaestroLector", "MaestroLectorLocal"});
    lector.Claves.Tablas = std::string(schema::kDefaultTablePassword);
    ASSERT_TRUE(AceptarConexion(lector.Bases, testing::ValoresPara(servidor_->Puerto(), "Admin", TServidorPrueba::Clave("Admin")),
                                lector.Conexion, lector.Credenciales));
    lector.Bases.UsarBaseRemota();
    lector.Bases.RegistrarPassword(lector.Claves.Tablas);
    lectura(lector.Bases);
  }

  std::string runtime_;
};

TEST_F(ProgramaTest, FirstStartOfTheDayUpdatesShowsTheSampleVehiclesAndASecondStartSkipsTheUpdate) {
  const std::string png = carpeta_.Ruta("principal.png");
  ASSERT_EQ(Ejecutar({"--script", Guion("Admin", "accion anotar-vehiculos\n"), "--screenshot", png}), 0) << Errores();
  const std::string registro = Registro();
  // The daily update's steps in their order, once.
  const char* pasos[] = {"ActualizarTablas", "ComprobarAnioActual", "CalcularProxManttoVehiculo",
                         "CalcularProxManttoEquipo", "CaducidadControlesVehiculos", "CaducidadEpi",
                         "CaducidadControlEqui", "AvisosDepositosCombus", "CaducidadPermisoConducir",
                         "CaducidadTarjetaTacografo", "CaducidadDescargaTarjeta", "CaducidadPuntosCarne",
                         "CaducidadCap", "CaducidadAdr", "CaducidadContrato"};
  std::size_t desde = 0;
  for (const char* paso : pasos) {
    const std::size_t en = registro.find(std::string(paso) + "\n", desde);
    ASSERT_NE(en, std::string::npos) << paso << "\n" << registro;
    desde = en;
  }
  EXPECT_NE(registro.find("vehiculos 7"), std::string::npos) << registro;
  ASSERT_TRUE(fs::exists(png));
  EXPECT_GT(fs::file_size(png), 5u * 1024);
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
  ConSesion([](TBasesDatos& bases) { EXPECT_EQ(LeerFechaParametros(bases), testing::DiaPrueba()); });

  // Again the same day: no update.
  ASSERT_EQ(Ejecutar({"--script", Guion("Admin", "accion anotar-vehiculos\n")}), 0) << Errores();
  EXPECT_EQ(Registro().find("ActualizarTablas"), std::string::npos) << Registro();
  EXPECT_NE(Registro().find("vehiculos 7"), std::string::npos);
}

TEST_F(ProgramaTest, ASecondInstanceRaisesTheFirstAndEndsAtOnce) {
  const std::string suelta = carpeta_.Ruta("suelta");
  TProceso primera(GARVENTOMU_PATH,
                   {"--folder", carpeta_.Ruta("prog"), "--script",
                    Guion("Admin", "accion esperar-fichero " + suelta + "\n")},
                   runtime_);
  // Started and waiting.
  for (int i = 0; i < 1500 && !fs::exists(suelta + ".esperando"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(suelta + ".esperando"));
  TProceso segunda(GARVENTOMU_PATH, {"--folder", carpeta_.Ruta("prog")}, runtime_);
  EXPECT_EQ(segunda.Esperar(2.0), 0);
  std::ofstream(suelta) << "\n";
  EXPECT_EQ(primera.Esperar(60), 0);
  EXPECT_NE(Registro().find("activada"), std::string::npos) << Registro();
}

TEST_F(ProgramaTest, AReadOnlyUserGetsTheUpdateUnderTheApplicationAccountAndNoEditing) {
  ASSERT_EQ(Ejecutar({"--script", Guion("consulta", "accion editar-vehiculo\n")}), 0) << Errores();
  const std::string registro = Registro();
  const std::size_t abre = registro.find("AbrirTablasAvisos");
  const std::size_t ladder = registro.find("ActualizarTablas");
  const std::size_t cierra = registro.find("CerrarTablasAvisos");
  ASSERT_NE(abre, std::string::npos) << registro;
  EXPECT_LT(abre, ladder);
  EXPECT_LT(ladder, cierra);
  EXPECT_NE(registro.find("Operación no permitida a consulta"), std::string::npos) << registro;
  ConSesion([](TBasesDatos& bases) { EXPECT_EQ(LeerFechaParametros(bases), testing::DiaPrueba()); });
}

TEST_F(ProgramaTest, AHeldVehicleAsksTheLockedQuestionAndSiAfterTheReleaseEdits) {
  // The program starts and waits; then another workstation holds the first
  // vehicle for 5 seconds, and the program edits it: Sí to every question
  // until the other one lets go.
  const std::string suelta = carpeta_.Ruta("suelta");
  TProceso programa(GARVENTOMU_PATH,
                    {"--folder", carpeta_.Ruta("prog"), "--script",
                     Guion("Admin", "respuestas 0 0 0 0 0 0 0 0 0 0\naccion esperar-fichero " + suelta +
                                        "\naccion editar-tabla TblMatriculas\n")},
                    runtime_);
  for (int i = 0; i < 1500 && !fs::exists(suelta + ".esperando"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(suelta + ".esperando"));
  const std::string salida = carpeta_.Ruta("engsh.out");
  std::ofstream(carpeta_.Ruta("tablas.pw")) << schema::kDefaultTablePassword << "\n";
  TProceso engsh(ENGSH_PATH,
                 {"--remote", "127.0.0.1:" + std::to_string(servidor_->Puerto()), "--user", "Admin", "--password-file",
                  carpeta_.Ruta("Admin.pw"), "--table-password-file", carpeta_.Ruta("tablas.pw"), "edit", "DbGarvento",
                  "Matriculas", "--index", "Orden_Matri", "1234-BCD", "--hold", "5"},
                 runtime_, salida);
  ASSERT_TRUE(testing::EsperarTexto(salida, "locked", 30)) << testing::LeerFichero(salida);
  std::ofstream(suelta) << "\n";
  EXPECT_EQ(programa.Esperar(60), 0) << Errores();
  EXPECT_EQ(engsh.Esperar(30), 0);
  const std::string registro = Registro();
  EXPECT_NE(registro.find("editar-tabla TblMatriculas hecho"), std::string::npos) << registro;
  EXPECT_NE(registro.find("se encuentra bloqueado por otro usuario"), std::string::npos) << registro;
}

TEST_F(ProgramaTest, AWrongPasswordIsRefusedWith11287) {
  std::ofstream(carpeta_.Ruta("Admin.pw")) << "equivocada\n";
  EXPECT_EQ(Ejecutar({"--script", Guion("Admin", "")}), 1);
  EXPECT_NE(Errores().find("11287"), std::string::npos) << Errores();
  EXPECT_EQ(Errores().find("equivocada"), std::string::npos);
}

TEST_F(ProgramaTest, AWrongTablePasswordSaysSoOnceAndEndsWith1) {
  std::ofstream(carpeta_.Ruta("tablas.pw")) << "no-es-la-clave\n";
  EXPECT_EQ(Ejecutar({"--script", Guion("Admin", "clave-tablas " + carpeta_.Ruta("tablas.pw") + "\n")}), 1);
  const std::string registro = Registro();
  std::size_t dialogos = 0;
  for (std::size_t en = registro.find("dialogo "); en != std::string::npos; en = registro.find("dialogo ", en + 1))
    ++dialogos;
  EXPECT_EQ(dialogos, 1u) << registro;
  EXPECT_NE(registro.find("La clave de las tablas no es correcta."), std::string::npos) << registro;
  EXPECT_EQ(registro.find("Insufficient rights"), std::string::npos) << registro;
  EXPECT_EQ(Errores().find("no-es-la-clave"), std::string::npos);
}

TEST_F(ProgramaTest, ALostServerIsReportedOnceLoggedAndTheProgramEnds) {
  const std::string suelta = carpeta_.Ruta("suelta");
  TProceso programa(GARVENTOMU_PATH,
                    {"--folder", carpeta_.Ruta("prog"), "--script",
                     Guion("Admin", "accion esperar-fichero " + suelta +
                                        "\naccion refrescar\naccion refrescar\naccion cerrar\n")},
                    runtime_);
  for (int i = 0; i < 1500 && !fs::exists(suelta + ".esperando"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(suelta + ".esperando"));
  servidor_->Parar(true);
  std::ofstream(suelta) << "\n";
  EXPECT_EQ(programa.Esperar(60), 0);
  const std::string registro = Registro();
  std::size_t mensajes = 0;
  for (std::size_t en = registro.find("Se ha perdido la conexión"); en != std::string::npos;
       en = registro.find("Se ha perdido la conexión", en + 1))
    ++mensajes;
  EXPECT_EQ(mensajes, 1u) << registro;
  EXPECT_TRUE(Errores().find("11276") != std::string::npos || Errores().find("11280") != std::string::npos)
      << Errores();
}

TEST_F(ProgramaTest, ScriptedCloseKeepsThePanelWidthTheGridLayoutsAndEmptiesTheScratchTables) {
  // Sí to the close question.
  // On the maintenance page the vehicle panel is shown; then Sí to the close question.
  ASSERT_EQ(Ejecutar({"--script", Guion("Admin", "respuestas 0\naccion modulo 15\naccion cerrar\n")}), 0)
      << Errores();
  const std::string registro = Registro();
  // The vehicle panel got its saved layout at start and stores it on close.
  EXPECT_LT(registro.find("AbrirGrid GridMatri"), registro.find("CerrarGrid GridMatri")) << registro;
  EXPECT_NE(registro.find("CerrarGrid GridMatri"), std::string::npos) << registro;
  EXPECT_NE(registro.find("CerrarGrid GridVehi"), std::string::npos) << registro;
  EXPECT_NE(registro.find("¿Desea salir de Garvento Multiusuario?"), std::string::npos) << registro;
  ConSesion([](TBasesDatos& bases) {
    TTablaAbierta config(bases.Tabla("TblConfig"));
    config->First();
    EXPECT_GT(config->FieldByName("PNL_MATRI_W").AsInteger(), 0);
  });
  // The local database: the kept tables are there, the scratch ones empty.
  engine::TEngineSession sesion;
  sesion.SetSessionName("LocalPrueba");
  sesion.AddPassword(std::string(schema::kDefaultTablePassword));
  for (const schema::TTableDef* def : schema::TablesOf(schema::TDatabaseKind::Local)) {
    engine::TEngineTable t;
    t.SetSessionName("LocalPrueba");
    t.SetDatabaseName(carpeta_.Ruta("prog/DatosLocales"));
    t.SetTableName(def->name);
    ASSERT_TRUE(t.Exists()) << def->name;
    t.Open();
    if (def->name != "Clave" && def->name != "ConfigGrid" && def->name != "ConsumoMedio" &&
        def->name != "ConsuMedioEqui" && def->name != "ConsuMedioRuta") {
      EXPECT_EQ(t.RecordCount(), 0) << def->name;
    }
  }
}

// The program with the modules' services: the real daily update and
// notices check, a tab chosen, the repair window pictured as it opens and
// answered, the page code kept, the main window pictured, the grid layouts
// kept in the workstation's ConfigGrid at close.
TEST_F(ProgramaTest, TheWiredProgramRunsTheRealServicesAndTheScriptedWindowSteps) {
  const std::string ventana = carpeta_.Ruta("reparar.png");
  const std::string principal = carpeta_.Ruta("principal.png");
  const std::string guion = Guion("Admin",
                                  "respuestas 0\naccion anotar-avisos\naccion pestana TsAverias\n"
                                  "accion anotar-pantalla\naccion capturar-ventana " + ventana +
                                      "\naccion ejecutar AccionRepararTablas\naccion anotar-pantalla\n"
                                      "accion anotar-vehiculos\naccion capturar " + principal +
                                      "\naccion cerrar\n",
                                  "guion.txt", true);
  ASSERT_EQ(Ejecutar({"--script", guion}), 0) << Errores() << Registro();
  const std::string registro = Registro();
  EXPECT_EQ(registro.find("ActualizarTablas"), std::string::npos) << registro;  // no stand-ins
  EXPECT_NE(registro.find("ventana FormReindexarBd | Reparar bases de datos"), std::string::npos) << registro;
  EXPECT_NE(registro.find("capturar-ventana " + ventana + " FormReindexarBd"), std::string::npos) << registro;
  EXPECT_NE(registro.find("ejecutar AccionRepararTablas hecho"), std::string::npos) << registro;
  EXPECT_NE(registro.find("vehiculos 7"), std::string::npos) << registro;
  // The page code before and after the repair.
  const std::size_t primera = registro.find("pantalla ");
  ASSERT_NE(primera, std::string::npos) << registro;
  const std::string linea = registro.substr(primera, registro.find('\n', primera) - primera);
  EXPECT_NE(linea.find("modulo 16"), std::string::npos) << linea;
  EXPECT_NE(registro.find(linea, primera + 1), std::string::npos) << registro;
  for (const std::string& png : {ventana, principal}) {
    QImage imagen(QString::fromStdString(png));
    EXPECT_GT(imagen.width(), 200) << png;
  }

  // The daily update ran, and the notices button shows what the shared
  // calculations find.
  ConSesion([&](TBasesDatos& bases) {
    EXPECT_EQ(LeerFechaParametros(bases), testing::DiaPrueba());
    TEstadoPrograma estado;
    estado.Reloj.Fijar(testing::DiaPrueba());
    CargarConfiguracion(bases, estado);
    TAvisos avisos;
    const bool hay = calc::ComprobarAvisos(calc::CalcContext(bases.Nombres(), estado), avisos);
    EXPECT_NE(registro.find(hay ? "avisos visibles" : "avisos ocultos"), std::string::npos) << registro;
    if (avisos.ControlPendiente) {
      EXPECT_NE(registro.find("AccionControlPendiente"), std::string::npos) << registro;
    }
  });
  // The close kept the vehicle grids' layouts in the workstation's database.
  engine::TEngineSession sesion;
  sesion.SetSessionName("LocalCierre");
  sesion.AddPassword(std::string(schema::kDefaultTablePassword));
  engine::TEngineTable grid;
  grid.SetSessionName("LocalCierre");
  grid.SetDatabaseName(carpeta_.Ruta("prog/DatosLocales"));
  grid.SetTableName("ConfigGrid");
  grid.Open();
  int vehiculos = 0;
  for (grid.First(); !grid.Eof(); grid.Next())
    if (TextoDe(grid.FieldByName("NOM_GRID")) == "GridVehi") ++vehiculos;
  EXPECT_EQ(vehiculos, 9);
}

// The modules' windows behind the main window: an auxiliary-table list and
// a driver-document notice list pictured as they open, the warehouse page
// created in its tab, and a button of its toolbar pressed by its action's
// name.
TEST_F(ProgramaTest, TheWiredProgramOpensTheCatalogueNoticeAndWarehouseWindows) {
  const std::string talleres = carpeta_.Ruta("talleres.png");
  const std::string aviso = carpeta_.Ruta("aviso.png");
  const std::string almacen = carpeta_.Ruta("almacen.png");
  const std::string guion = Guion("Admin",
                                  "respuestas 0\naccion anotar-avisos\naccion capturar-ventana " + talleres +
                                      "\naccion ejecutar AccionBdAuxTalleres\naccion capturar-ventana " + aviso +
                                      "\naccion ejecutar AccionCaducaPerConducir\naccion pestana TsAlmacen\n"
                                      "accion anotar-pagina\naccion anotar-pantalla\naccion capturar " + almacen +
                                      "\naccion ejecutar AccionEntradaRepu\naccion anotar-pagina\naccion cerrar\n",
                                  "guion.txt", true);
  ASSERT_EQ(Ejecutar({"--script", guion}), 0) << Errores() << Registro();
  const std::string registro = Registro();
  for (const char* nota : {"ventana TFormCatalogo | Talleres", "ejecutar AccionBdAuxTalleres hecho",
                           "ventana TFormCaducaAvisos | Permisos de conducir caducados",
                           "ejecutar AccionCaducaPerConducir hecho",
                           "pagina TsAlmacen Almacén de Repuestos | Stock de Repuestos", "modulo 69",
                           "ejecutar AccionEntradaRepu hecho",
                           "pagina TsAlmacen Almacén de Repuestos | Stock de Repuestos | Entradas al Stock de Repuestos"})
    EXPECT_NE(registro.find(nota), std::string::npos) << nota << "\n" << registro;
  EXPECT_NE(registro.find("capturar-ventana " + talleres + " TFormCatalogo"), std::string::npos) << registro;
  EXPECT_NE(registro.find("capturar-ventana " + aviso + " TFormCaducaAvisos"), std::string::npos) << registro;
  for (const std::string& png : {talleres, aviso, almacen}) {
    QImage imagen(QString::fromStdString(png));
    EXPECT_GT(imagen.width(), 200) << png;
  }
  EXPECT_EQ(Errores(), "");
}

// The vehicles page in its tab: the sample vehicles listed, a vehicle
// chosen, the page pictured, and its filter and deletion dialogs pictured as
// they open (the deletion through the main window's action), and the
// column chooser of its grid; the vehicle editor pictured on a tab.
TEST_F(ProgramaTest, TheVehiclesPageListsTheSampleVehiclesAndOpensItsDialogs) {
  const std::string pagina = carpeta_.Ruta("vehiculos.png");
  const std::string filtro = carpeta_.Ruta("filtro.png");
  const std::string eliminar = carpeta_.Ruta("eliminar.png");
  const std::string editor = carpeta_.Ruta("editor.png");
  const std::string guion =
      Guion("Admin",
            "respuestas 0\naccion modulo 19\naccion anotar-pagina\naccion vehiculo 2345-CDF\naccion capturar " + pagina +
                "\naccion capturar-ventana " + filtro + "\naccion ejecutar AccionFiltroEmpresa\naccion capturar-ventana " +
                eliminar + "\naccion ejecutar AccionEliminarMatri\naccion ejecutar AccionOcultarColumnas\n"
                "accion vehiculo 1234-BCD\naccion pestana-ventana Combustible\naccion capturar-ventana " + editor +
                "\naccion editar-vehiculo\naccion vehiculo 9999-ZZZ\n"
                "accion pestana TsEqui25\naccion ejecutar AccionEliminarFiltroEqui\naccion cerrar\n",
            "guion.txt", true);
  // The unknown plate is a failed step: the run says so and goes on.
  Ejecutar({"--script", guion});
  const std::string registro = Registro();
  for (const char* nota : {"pagina TsVehiculos Matriculas", "vehiculo 2345-CDF",
                           "ventana FormFiltroMatriculas | Criterios de filtrado", "ejecutar AccionFiltroEmpresa hecho",
                           "ventana FormFiltroEliminaMatri | Criterios de filtrado", "ejecutar AccionEliminarMatri hecho",
                           "ventana FormConfiguracionGrid | Configuración de Grid's", "ventana TFormEdMatricula",
                           "pestana-ventana Combustible", "vehiculo 9999-ZZZ: no existe",
                           // a page's toolbar button, pressed by its name
                           "ejecutar AccionEliminarFiltroEqui hecho"})
    EXPECT_NE(registro.find(nota), std::string::npos) << nota << "\n" << registro;
  EXPECT_NE(registro.find("capturar-ventana " + filtro + " FormFiltroMatriculas"), std::string::npos) << registro;
  for (const std::string& png : {pagina, filtro, eliminar, editor}) {
    QImage imagen(QString::fromStdString(png));
    EXPECT_GT(imagen.width(), 200) << png;
  }
  EXPECT_EQ(Errores(), "");
}

// A modal window's controls filled and a button pressed by the script: the
// vehicle report dialog runs the "Gastos" kind on 1234-BCD, and the report
// preview it opens is pictured and closed (a run never waits in one).
TEST_F(ProgramaTest, AScriptFillsAWindowPressesItsButtonAndPicturesThePreview) {
  const std::string dialogo = carpeta_.Ruta("listados.png");
  const std::string vista = carpeta_.Ruta("gastos.png");
  const std::string guion =
      Guion("Admin",
            "respuestas 0\naccion modulo 19\naccion vehiculo 1234-BCD\n"
            "accion rellenar-ventana RgTipoListado=Gastos\naccion rellenar-ventana RgVehiSele=Vehículo Selccionado\n"
            "accion rellenar-ventana RgImpuestos=No\naccion rellenar-ventana NoHay=1\naccion capturar-ventana " +
                dialogo + "\naccion capturar-vista-previa " + vista +
                "\naccion pulsar-ventana BtnAceptar\naccion ejecutar AccionImprimir\naccion cerrar\n",
            "guion.txt", true);
  Ejecutar({"--script", guion});
  const std::string registro = Registro();
  for (const std::string& nota :
       {std::string("ventana FormListadosMatri | Criterios de filtrado"), std::string("rellenar-ventana RgTipoListado=Gastos"),
        std::string("rellenar-ventana RgVehiSele=Vehículo Selccionado"), std::string("rellenar-ventana NoHay=1: no existe"),
        "capturar-ventana " + dialogo + " FormListadosMatri", std::string("pulsar-ventana BtnAceptar"),
        std::string("vista-previa "), "capturar-vista-previa " + vista})
    EXPECT_NE(registro.find(nota), std::string::npos) << nota << "\n" << registro;
  for (const std::string& png : {dialogo, vista}) {
    QImage imagen(QString::fromStdString(png));
    EXPECT_GT(imagen.width(), 200) << png;
  }
}

}  // namespace
}  // namespace app::shell
