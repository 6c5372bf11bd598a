// GarventoMU: the fleet program.
//
//   GarventoMU [--folder DIR] [--script FILE] [--screenshot FILE.png] [--census DIR]
//
// --folder DIR   the program folder (default: the executable's): GarventoMU.ini,
//                the password files ClaveTablas.txt and ClaveAplicacion.txt,
//                DatosLocales, the error log GarventoMU_Errores.txt;
// --script FILE  a run without a user (app/shell/guion.h): connection values,
//                dialog answers, actions after the start (modules, tabs,
//                the main window's actions, pictures of windows); the
//                program ends after them;
// --screenshot FILE.png
//                saves a picture of the main window after the start (and the
//                script's actions) and ends; run it under xvfb-run on a
//                machine without a display.
// --census DIR   after the start (and the script's actions) opens every
//                page and every window the actions open, pictures and
//                checks each (app/programa/censo.h) into DIR, and ends; its
//                findings are in DIR/fallos.txt, the exit code says only
//                whether the files were written.
// --census-fleet with --census: then runs every whole-fleet report and
//                export (app/programa/censo_flota.h) and adds their
//                measures to DIR/medidas.txt; --census-fleet-only runs
//                those alone.
//
// A second start raises the running one and ends with 0. Exit codes: 0 done
// (also after a lost connection), 1 the start failed (connection refused,
// start-up error) or a script step failed (a picture not written, a tab or
// an action that does not exist), 2 bad arguments or script.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/shell/arranque.h"
#include "app/shell/calculos_modulos.h"
#include "app/shell/claves.h"
#include "app/shell/errores_edicion.h"
#include "app/shell/errores_motor.h"
#include "common/formatos.h"
#include "app/shell/forms/form_bienvenida.h"
#include "app/shell/forms/form_conexion_servidor.h"
#include "app/shell/forms/form_principal.h"
#include "app/shell/guion.h"
#include "app/programa/censo.h"
#include "app/programa/censo_flota.h"
#include "app/programa/censo_muestra.h"
#include "app/programa/ejecucion_guion.h"
#include "app/programa/modulos_programa.h"
#include "app/programa/servicios_programa.h"
#include "app/programa/ventanas_programa.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"
#include "app/shell/tablas_locales.h"
#include "common/barra_progreso.h"
#include "common/buscar_texto.h"
#include "common/excepciones.h"
#include "common/util_sistema.h"
#include "platform/grid/column_widths.h"
#include "platform/single_instance.h"
#include "schema/estructura/tablas_trabajo_locales.h"
#include "schema/forms/form_estructura_bd.h"

namespace {

using namespace app::shell;

QString FicheroOPorDefecto(const QString& dado, const QString& carpeta, const char* nombre) {
  return dado.isEmpty() ? common::UnirRuta(carpeta, nombre) : dado;
}

}  // namespace

int main(int argc, char** argv) {
  common::TAplicacion app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("GarventoMU"));
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption opcion_carpeta("folder", "Program folder.", "dir");
  const QCommandLineOption opcion_guion("script", "Run the script and end.", "file");
  const QCommandLineOption opcion_captura("screenshot", "Save a PNG of the main window and end.", "file");
  parser.addOption(opcion_carpeta);
  parser.addOption(opcion_guion);
  const QCommandLineOption opcion_censo("census", "Picture and check every window into the folder and end.", "dir");
  const QCommandLineOption opcion_censo_flota("census-fleet", "With --census: also run every whole-fleet report and export.");
  const QCommandLineOption opcion_solo_flota("census-fleet-only", "With --census-fleet: leave out the windows.");
  parser.addOption(opcion_captura);
  parser.addOption(opcion_censo);
  parser.addOption(opcion_censo_flota);
  parser.addOption(opcion_solo_flota);
  parser.process(app);

  common::InstalarManejadorTerminacion();
  InstalarClasificadorMotor();
  common::AplicarFormatosEspanoles();
  platform::grid::KeepEveryGridWideToRows();
  const QString carpeta = parser.isSet(opcion_carpeta) ? QDir(parser.value(opcion_carpeta)).absolutePath()
                                                       : common::DirectorioPrograma();
  common::tExcepcion::EstablecerRutaRegistro(common::UnirRuta(carpeta, "GarventoMU_Errores.txt"));

  std::optional<TGuion> guion;
  if (parser.isSet(opcion_guion)) {
    try {
      guion = LeerGuion(parser.value(opcion_guion));
    } catch (const EGuion& e) {
      std::fprintf(stderr, "GarventoMU: %s\n", e.what());
      return 2;
    }
  }

  // A script asks for the recording stand-ins (registro) or notes what the
  // real services did (salida).
  const bool simulados = guion && !guion->Registro.isEmpty();
  const QString fichero_registro = !guion ? QString() : simulados ? guion->Registro : guion->Salida;
  std::unique_ptr<programa::TGrabacion> grabacion;
  if (!fichero_registro.isEmpty()) grabacion = std::make_unique<programa::TGrabacion>();

  platform::TSingleInstance unica("GarventoMU");
  try {
    if (!unica.Start()) return 0;  // the running one was raised
  } catch (const std::exception& e) {
    std::fprintf(stderr, "GarventoMU: %s\n", e.what());
    return 1;
  }
  if (grabacion)
    QObject::connect(&unica, &platform::TSingleInstance::activationRequested, &unica,
                     [&] { grabacion->Registro->push_back("activada"); });

  // A scripted run opens no dialog: answers come from the script.
  std::unique_ptr<common::TRespuestasSimuladas> respuestas;
  if (guion) {
    respuestas = std::make_unique<common::TRespuestasSimuladas>();
    respuestas->EnCola(guion->Respuestas);
  }

  // The modules register their pages, windows, catalogues, notices and
  // actions, in the order the program lists them.
  programa::RegistrarModulos(Registro());

  TPrograma programa;
  programa.Estado.CarpetaPrograma = carpeta;
  if (guion && guion->Hoy) programa.Estado.Reloj.Fijar(*guion->Hoy);
  programa.Claves.Tablas = LeerClaveTablas(
      FicheroOPorDefecto(guion ? guion->FicheroClaveTablas : QString(), carpeta, kFicheroClaveTablas));
  programa.Claves.Aplicacion = LeerClave(
      FicheroOPorDefecto(guion ? guion->FicheroClaveAplicacion : QString(), carpeta, kFicheroClaveAplicacion));
  programa.AbrirProgreso = [] { return std::make_shared<common::TBarraProgresoAbierta>(); };
  programa.ActualizarEstructuraBdLocal = [&programa](const QString& local) {
    schema::forms::ActualizarEstructuraBd(local, true, true);
    // The work tables an older build made: to the schema (kept tables aside).
    schema::TCreateOptions opciones;
    opciones.table_password = programa.Claves.Tablas;
    const auto tablas = schema::estructura::ActualizarTablasTrabajoLocales(
        programa.Bases.SesionBdLocal, local.toStdString(), opciones, &app::shell::TablaLocalConservada);
    for (const std::string& fallo : tablas.fallidas)
      AnotarAviso("No se ha podido actualizar la tabla local " + QString::fromStdString(fallo));
  };
  programa::TServiciosInstalados instalados;
  if (simulados) {
    grabacion->Instalar(programa);
  } else {
    instalados = programa::InstalarServicios(programa);
  }
  InstalarErroresEdicion(programa.Bases);
  InstalarCalculosModulos(programa.Bases, programa.Estado);
  if (IServiciosListas* listas = programa.Servicios.Listas.get()) listas->InstalarManejadores(programa.Bases, programa.Estado);

  forms::TFormPrincipal principal(programa);
  principal.Disenos = simulados ? static_cast<IDisenoGrids*>(grabacion->Disenos.get()) : instalados.Disenos.get();
  // The modules' windows behind the main window's actions (a run with the
  // recording stand-ins keeps the placeholders).
  std::unique_ptr<programa::TVentanasPrograma> ventanas;
  if (!simulados) {
    ventanas = std::make_unique<programa::TVentanasPrograma>(programa, &principal, [&principal] { principal.RefrescarAvisos(); });
    principal.Ventanas = ventanas.get();
  }
  common::TFormBuscarTexto buscar;
  common::FormBuscarTexto = &buscar;
  programa::InstalarBusqueda(buscar);

  bool perdida = false;
  TVigilanciaConexion vigilancia([&] {
    perdida = true;
    principal.ConexionPerdida();
    // exit, not quit: quit would ask the windows to close (and the main
    // window to run its close sequence).
    QMetaObject::invokeMethod(&app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  });

  forms::TFormBienvenida bienvenida;
  bienvenida.show();
  QCoreApplication::processEvents();

  const QString ini = common::UnirRuta(carpeta, "GarventoMU.ini");
  programa.Conexion = LeerConexionRed(ini);
  const auto aceptar = [&](const TValoresDialogoConexion& v) {
    return AceptarConexion(programa.Bases, v, programa.Conexion, programa.Credenciales);
  };
  bool conectado = false;
  if (guion) {
    TValoresDialogoConexion v{guion->Servidor, guion->Ip, QString::number(guion->Puerto), guion->Usuario,
                              QString::fromStdString(LeerClave(guion->FicheroClave).value_or(std::string())), 0};
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto* dialogo = dynamic_cast<forms::TFormConexionServidor*>(&f);
      if (dialogo == nullptr) return static_cast<int>(QDialog::Rejected);
      dialogo->PonerValores(v);
      dialogo->BtnAceptarClick();
      return dialogo->result();
    });
    conectado = forms::ConectarServidor(programa.Conexion, false, aceptar);
  } else {
    conectado = forms::ConectarServidor(programa.Conexion, false, aceptar);
  }
  bienvenida.close();
  // The script's record (with the dialogs shown) is written however the run ends.
  const auto terminar = [&](int codigo) {
    if (grabacion) {
      for (const common::TDialogoMostrado& d : respuestas->Mostrados())
        grabacion->Registro->push_back(("dialogo " + d.titulo + " | " + d.texto).toStdString());
      grabacion->Escribir(fichero_registro);
    }
    common::FormBuscarTexto = nullptr;
    return codigo;
  };
  if (!conectado) return terminar(guion ? 1 : 0);

  TResultadoArranque arranque;
  const bool arrancado = common::EjecutarProtegido([&] {
    arranque = ArrancarTrasConexion(programa, ini);
    return true;
  });
  if (!arrancado || !arranque.Continuar) {
    // A start-up error (shown once, e.g. a wrong table password) ends with 1;
    // an access key the user did not give, on a live session, with 0.
    return terminar(!arrancado || !programa.Bases.SesionBd.Active() ? 1 : 0);
  }

  principal.Preparar();
  principal.show();
  unica.SetMainWindow(&principal);

  int resultado = 0;
  if (guion || parser.isSet(opcion_captura) || parser.isSet(opcion_censo)) {
    QTimer::singleShot(0, &principal, [&] {
      if (guion) {
        programa::TEjecucionGuion ejecucion(programa, principal, grabacion.get());
        for (const TAccionGuion& accion : guion->Acciones) {
          // After the close only the request notes run (the close sequence's own).
          if (perdida || (principal.Cerrada() && accion.Nombre != "anotar-peticiones")) break;
          QCoreApplication::processEvents();  // lay out and paint as a user would see it
          if (!ejecucion.Ejecutar(accion)) resultado = 1;
          QCoreApplication::processEvents();
        }
        if (!ejecucion.Terminar()) resultado = 1;
      }
      if (parser.isSet(opcion_censo) && !perdida && !principal.Cerrada()) {
        // The simulations' list shows one, made as a user would.
        if (!parser.isSet(opcion_solo_flota))
          common::EjecutarProtegido([&] { return programa::AnadirSimulacionDeMuestra(programa); });
        if (!parser.isSet(opcion_solo_flota) && !programa::EjecutarCenso(principal, parser.value(opcion_censo), [&] { return programa.Bases.SesionBd.RemoteTraffic(); })) {
          std::fprintf(stderr, "GarventoMU: cannot write the census in %s\n", qPrintable(parser.value(opcion_censo)));
          resultado = 1;
        }
        if (parser.isSet(opcion_censo_flota) && !perdida && !principal.Cerrada() &&
            !programa::EjecutarCensoFlota(programa, parser.value(opcion_censo), [&] { return programa.Bases.SesionBd.RemoteTraffic(); })) {
          std::fprintf(stderr, "GarventoMU: cannot write the fleet census in %s\n", qPrintable(parser.value(opcion_censo)));
          resultado = 1;
        }
      }
      if (parser.isSet(opcion_captura) && !perdida && !principal.Cerrada()) {
        QTimer::singleShot(800, &principal, [&] {
          const bool guardada = principal.grab().save(parser.value(opcion_captura), "PNG");
          if (!guardada) std::fprintf(stderr, "GarventoMU: cannot write %s\n", qPrintable(parser.value(opcion_captura)));
          if (!guardada) resultado = 1;
          QCoreApplication::exit(0);
        });
      } else {
        if (!principal.Cerrada())
          QMetaObject::invokeMethod(&app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
      }
    });
  }
  // The message loop runs only while the main session is up.
  if (programa.Bases.SesionBd.Active()) app.exec();

  // Ending without the close sequence (a script that did not close, a lost
  // connection): only what needs no server.
  if (!principal.Cerrada()) principal.Cerrar(false);
  return terminar(resultado);
}
