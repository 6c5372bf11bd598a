// AdminGarventoMU: the administration program.
//
//   AdminGarventoMU [--folder DIR] [--script FILE] [--screenshot PNG] [--sin-servidor]
//
// DIR is the program folder (default: the executable's): DIR/DbServer holds
// EngineSrv, its EngineSrv.ini, its users and Datos; the options file and
// AdminGarventoMU.ini are in DIR. One instance runs at a time ("Admin
// Garvento"): a second start raises the first and ends with 0. At start the
// served folder is upgraded and then DbServer/EngineSrv started, unless its
// administration port already answers or --sin-servidor is given.
// --script runs the shell's script form (app/shell/guion.h): ip, puerto,
// usuario, clave-fichero, respuestas, and the actions conectar (as
// "ejecutar AccConectar"), "pestana tsStatus|tsServer|tsUsuarios",
// "ejecutar ACTION", "capturar FILE.png", "capturar-ventana FILE.png" (the next
// modal window, then closed with Cancel) and "cerrar". --screenshot saves
// the main window once shown and ends.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "platform/grid/column_widths.h"
#include "app/admin/arranque_admin.h"
#include "app/admin/forms/form_editar_usuario.h"
#include "app/admin/forms/form_principal_admin.h"
#include "app/admin/textos_admin.h"
#include "app/admin/version_servidor.h"
#include "app/shell/claves.h"
#include "app/shell/forms/form_conexion_servidor.h"
#include "app/shell/guion.h"
#include "common/form_base.h"
#include "common/formatos.h"
#include "common/util_sistema.h"
#include "platform/single_instance.h"

namespace {

using app::admin::forms::TFormPrincipalAdmin;

int Uso() {
  std::fprintf(stderr, "usage: AdminGarventoMU [--folder DIR] [--script FILE] [--screenshot PNG] [--sin-servidor]\n");
  return 2;
}

QString PrimeraLinea(const QString& fichero) {
  QFile f(fichero);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readLine()).trimmed();
}

int Pagina(const QString& nombre) {
  if (nombre == "tsServer") return 1;
  if (nombre == "tsUsuarios") return 2;
  return 0;
}

// Runs the script's actions on the main window.
void EjecutarGuion(TFormPrincipalAdmin& ventana, const app::shell::TGuion& guion) {
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola(guion.Respuestas);
  QString capturaVentana;
  const QString clave = PrimeraLinea(guion.FicheroClave);
  common::TModalesSimulados modales([&](common::tFormBase& f) -> int {
    if (auto* conexion = dynamic_cast<app::shell::forms::TFormConexionServidor*>(&f)) {
      app::shell::TValoresDialogoConexion v = conexion->Valores();
      v.Ip = guion.Ip;
      v.Puerto = QString::number(guion.Puerto);
      v.Usuario = guion.Usuario;
      v.Password = clave;
      conexion->PonerValores(v);
      return conexion->AlAceptar && conexion->AlAceptar(v) ? QDialog::Accepted : QDialog::Rejected;
    }
    if (!capturaVentana.isEmpty()) {
      f.show();
      // The window as the user sees it: its layout applied to what it shows.
      QApplication::processEvents();
      f.adjustSize();
      QApplication::processEvents();
      f.grab().save(capturaVentana);
      f.hide();
      capturaVentana.clear();
    }
    return static_cast<int>(QDialog::Rejected);
  });
  for (const auto& accion : guion.Acciones) {
    QApplication::processEvents();
    if (accion.Nombre == "pestana") ventana.MostrarPagina(Pagina(accion.Argumento));
    if (accion.Nombre == "ejecutar") {
      QAction* a = ventana.Acciones().Find(accion.Argumento);
      if (a != nullptr && a->isEnabled()) a->trigger();
    }
    if (accion.Nombre == "capturar") ventana.grab().save(accion.Argumento);
    if (accion.Nombre == "capturar-ventana") capturaVentana = accion.Argumento;
    if (accion.Nombre == "cerrar") ventana.close();
  }
  // What the dialogs said, for the one who runs the script.
  for (const auto& dialogo : respuestas.Mostrados()) {
    std::fprintf(stderr, "AdminGarventoMU: %s\n", dialogo.texto.toUtf8().constData());
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication aplicacion(argc, argv);
  common::AplicarFormatosEspanoles();
  platform::grid::KeepEveryGridWideToRows();
  aplicacion.setApplicationName(app::admin::NombreCortoAdmin());
  std::optional<QString> carpeta, guion, captura;
  bool sinServidor = false;
  const QStringList args = aplicacion.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--sin-servidor") {
      sinServidor = true;
      continue;
    }
    if (i + 1 >= args.size()) return Uso();
    if (args[i] == "--folder") {
      carpeta = args[++i];
    } else if (args[i] == "--script") {
      guion = args[++i];
    } else if (args[i] == "--screenshot") {
      captura = args[++i];
    } else {
      return Uso();
    }
  }
  platform::TSingleInstance instancia(app::admin::NombreCortoAdmin());
  if (!instancia.Start()) return 0;  // the first one was raised
  const QString programa = carpeta.value_or(common::DirectorioPrograma());
  // Relative paths (a backup never recorded, the server's folder) rest on
  // the program folder.
  QDir::setCurrent(programa);
  app::admin::PrepararErroresAdmin(programa);
  app::shell::TGuion script;
  if (guion) {
    try {
      script = app::shell::LeerGuion(*guion);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "AdminGarventoMU: %s\n", e.what());
      return 2;
    }
  }
  TFormPrincipalAdmin ventana(programa);
  instancia.SetMainWindow(&ventana);
  if (!sinServidor) {
    app::admin::TArranqueServidor arranque;
    arranque.lanzador = &app::admin::LanzadorSistema();
    // The served folder is upgraded before the server starts serving it.
    arranque.actualizarEstructura = [&](const QString& carpetaDatos) {
      TFormPrincipalAdmin::ActualizarEstructuraServidor(
          carpetaDatos,
          app::shell::LeerClaveTablas(common::UnirRuta(programa, app::shell::kFicheroClaveTablas)), true);
    };
    arranque.servidorEnMarcha = [&] {
      return app::admin::PuertoResponde(ventana.Conexion.DirIp, ventana.ConfigEngineSrv.AdminPort);
    };
    app::admin::ArrancarServidor(programa, arranque);
  }
  ventana.show();
  if (guion) {
    EjecutarGuion(ventana, script);
    if (captura) ventana.grab().save(*captura);
    return 0;
  }
  if (captura) {
    QApplication::processEvents();
    ventana.grab().save(*captura);
    return 0;
  }
  QTimer::singleShot(0, &ventana, [&] { ventana.PrimerPintado(); });
  return aplicacion.exec();
}
