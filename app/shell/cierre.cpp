#include "app/shell/cierre.h"

#include "app/shell/campos.h"
#include "app/shell/errores_motor.h"
#include "app/shell/programa.h"
#include "app/shell/tabla_abierta.h"
#include "app/shell/tablas_locales.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace app::shell {
namespace {

// Runs a step of the close; a failure is logged and the close goes on.
template <class F>
void Paso(const QString& que, F&& accion) {
  try {
    accion();
  } catch (...) {
    AnotarError(std::current_exception(), que);
  }
}

QDateTime UltimaCopia(TPrograma& programa) {
  TTablaAbierta config(programa.Bases.Tabla("TblBdRedConfig"));
  if (config->IsEmpty()) return {};
  config->First();
  const QDate dia = FechaDe(config->FieldByName("FechaBackup"));
  return dia.isValid() ? QDateTime(dia, QTime(0, 0)) : QDateTime();
}

void GuardarDiseno(TPrograma& programa, const TDisenoPrincipal& diseno) {
  // The layout as the start read it (or the last close wrote it) needs no
  // write: nothing goes to the server, and a layout another workstation
  // stored meanwhile stays.
  const TConfig& leida = programa.Estado.Config;
  if (leida.Pnl_Matri_W == diseno.PnlMatriW && leida.Pnl_Controles_W == diseno.PnlControlesW &&
      leida.FormPrinMaxi == diseno.Maximizada) {
    return;
  }
  TTablaAbierta config(programa.Bases.Tabla("TblConfig"));
  if (config->IsEmpty()) return;
  config->First();
  config->Edit();
  config->FieldByName("PNL_MATRI_W").SetAsInteger(diseno.PnlMatriW);
  config->FieldByName("PNL_CONTROLES_W").SetAsInteger(diseno.PnlControlesW);
  config->FieldByName("FORMPRINMAXI").SetAsBoolean(diseno.Maximizada);
  config->Post();
  programa.Estado.Config.Pnl_Matri_W = diseno.PnlMatriW;
  programa.Estado.Config.Pnl_Controles_W = diseno.PnlControlesW;
  programa.Estado.Config.FormPrinMaxi = diseno.Maximizada;
}

}  // namespace

QString PreguntaCierre() { return "¿Desea salir de Garvento Multiusuario?"; }

QString RecordatorioCopia(const TPrograma& programa, const QDateTime& ultima_copia) {
  const int dias = programa.Estado.Config.DiasBackup;
  if (dias <= 0) return {};
  if (ultima_copia.isValid() && ultima_copia.date().daysTo(programa.Estado.Reloj.Hoy()) < dias) return {};
  return ultima_copia.isValid()
             ? QString("Han pasado más de %1 días desde la última copia de seguridad (%2).\n"
                       "Recuerde hacer una copia de seguridad de los datos.")
                   .arg(dias)
                   .arg(ultima_copia.date().toString("dd/MM/yyyy"))
             : QString("No consta ninguna copia de seguridad de los datos.\n"
                       "Recuerde hacer una copia de seguridad de los datos.");
}

void CerrarPrograma(TPrograma& programa, const TDisenoPrincipal& diseno, const std::vector<TGridAbierto>& grids,
                    IDisenoGrids* disenos, bool conexion_perdida) {
  TEstadoPrograma& estado = programa.Estado;
  for (const QString& carpeta : {estado.RutaDatos(), estado.RutaDatosLocales()})
    for (const char* mascara : {"*.??K", "*.??P"})
      Paso("Error al borrar ficheros temporales", [&] { common::BorrarFicheros(carpeta, mascara, false); });
  if (!conexion_perdida && estado.fModificar()) {
    Paso("Error al leer la fecha de la última copia", [&] {
      // Without a reminder period the date is not read.
      if (estado.Config.DiasBackup <= 0) return;
      const QString aviso = RecordatorioCopia(programa, UltimaCopia(programa));
      if (!aviso.isEmpty()) common::MostrarMensaje("Copia de Seguridad", aviso, common::TipoMensaje::Informacion);
    });
    Paso("Error al guardar el diseño de la ventana principal", [&] { GuardarDiseno(programa, diseno); });
  }
  for (const TGridAbierto& grid : grids) Paso("Error al guardar el diseño de " + grid.Nombre, [&] {
      if (grid.Guardar) {
        grid.Guardar();
      } else if (disenos != nullptr) {
        disenos->CerrarGrid(grid);
      }
    });
  Paso("Error al vaciar las tablas locales", [&] { VaciarTablasLocales(programa.Bases); });
  Paso("Error al cerrar la base de datos local", [&] {
    programa.Bases.CerrarTablasLocales();
    programa.Bases.SesionBdLocal.Close();
  });
  // The session first: over a server its logout closes every table there at
  // once, instead of one request per table; the tables are closed by then.
  Paso("Error al cerrar la base de datos", [&] {
    programa.Bases.SesionBd.Close();
    programa.Bases.CerrarTablasDatos();
  });
}

}  // namespace app::shell
