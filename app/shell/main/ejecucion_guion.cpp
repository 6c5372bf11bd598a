#include "app/shell/main/ejecucion_guion.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>
#include <cstdio>

#include "app/shell/forms/form_principal.h"
#include "app/shell/programa.h"
#include "platform/grid/db_grid.h"
#include "common/excepciones.h"

namespace app::shell::programa {

void TGrabacion::Instalar(TPrograma& programa) {
  programa.Servicios.Pasos = std::make_shared<testing::TPasosGrabados>(Registro);
  programa.Servicios.Avisos = std::make_shared<testing::TAvisosFijos>(TAvisos{}, Registro);
  programa.Servicios.Listas = std::make_shared<testing::TServiciosListasGrabados>(Registro);
  // Kept in this struct, not in programa.Servicios, so the caller has to pass it on itself.
  Disenos = std::make_shared<testing::TDisenoGridsGrabado>(Registro);
}

void TGrabacion::Escribir(const QString& fichero) const {
  QFile f(fichero);
  // A file that can't be opened is skipped without any message.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return;
  QTextStream salida(&f);
  for (const std::string& linea : *Registro) salida << QString::fromStdString(linea) << "\n";
}

void EjecutarAccion(const TAccionGuion& accion, TPrograma& programa, forms::TFormPrincipal& principal,
                    TGrabacion* grabacion) {
  const auto anotar = [&](const QString& linea) {
    // With no recording the note is dropped, but the action still runs.
    if (grabacion != nullptr) grabacion->Registro->push_back(linea.toStdString());
  };
  const QString& a = accion.Nombre;
  if (a == "cerrar") {
    principal.close();
  } else if (a == "borrar-datos-prueba") {
    principal.AccionBorrarDatosDePruebaExecute();
  } else if (a == "editar-vehiculo") {
    principal.AccionEditarMatriExecute();
  } else if (a == "modulo") {
    principal.MostrarModulo(static_cast<std::uint8_t>(accion.Argumento.toInt()));
  } else if (a == "refrescar") {
    common::EjecutarProtegido([&] {
      programa.Bases.Tabla("TblMatriculas").Refresh();
      principal.MuestraNumRegistros();
      return true;
    });
  } else if (a == "editar-tabla") {
    // Edit followed by Cancel tries whether the row can be edited without posting a change; ok
    // picks the ending "hecho" or "fallido".
    const bool ok = common::EjecutarProtegido([&] {
      engine::TEngineTable& tabla = programa.Bases.Tabla(accion.Argumento.toStdString());
      tabla.Edit();
      tabla.Cancel();
      return true;
    });
    anotar("editar-tabla " + accion.Argumento + (ok ? " hecho" : " fallido"));
  } else if (a == "anotar-vehiculos") {
    anotar(QString("vehiculos %1").arg(principal.GridVehi->model()->rowCount()));
  } else if (a == "esperar-fichero") {
    // Tells the waiting side it got here; bounded: at most 30 seconds.
    QFile(accion.Argumento + ".esperando").open(QIODevice::WriteOnly);
    // 600 turns of 50 ms make the 30 seconds. Events are handled on each turn so the window keeps
    // responding, and running out of time raises no error: the script goes on.
    for (int i = 0; i < 600 && !QFileInfo::exists(accion.Argumento); ++i) {
      QCoreApplication::processEvents();
      QThread::msleep(50);
    }
  } else {
    std::fprintf(stderr, "GarventoMU: acción desconocida %s\n", qPrintable(a));
  }
}

}  // namespace app::shell::programa
