/*
 * Takes the program from an open connection to the point where the message loop may run.
 * ArrancarTrasConexion drives the sequence and fills the shared TEstadoPrograma as it goes; later
 * steps read what earlier ones stored there. Each early return leaves Continuar false, which tells
 * the caller to stop.
 */
#include "app/shell/arranque.h"

#include <QDir>

#include "app/shell/abrir_tablas.h"
#include "app/shell/campos.h"
#include "app/shell/cargar_configuracion.h"
#include "app/shell/config_solo_lectura.h"
#include "app/shell/errores_motor.h"
#include "app/shell/estructura_servidor.h"
#include "app/shell/filtros_guardados.h"
#include "app/shell/programa.h"
#include "app/shell/tabla_abierta.h"
#include "app/shell/tablas_locales.h"
#include "common/mensajes.h"
#include "platform/binding/ansi_text.h"
#include "schema/crear_base_datos.h"

namespace app::shell {

void PrepararBasesDatos(TPrograma& programa) {
  TBasesDatos& bases = programa.Bases;
  const QString local = programa.Estado.RutaDatosLocales();
  // The folder has to exist before it is listed for data files below.
  QDir().mkpath(local);
  bases.UsarBaseRemota();
  bases.UsarCarpetaLocal(local.toStdString());
  // Registered before the local tables are created or opened, because they carry this same
  // password.
  bases.RegistrarPassword(programa.Claves.Tablas);
  // A new workstation: its local database is made from the schema.
  if (QDir(local).entryList({"*.DAT", "*.dat"}, QDir::Files).isEmpty()) {
    schema::TCreateOptions opciones;
    opciones.table_password = programa.Claves.Tablas;
    schema::CrearBaseDatos(bases.SesionBdLocal, local.toStdString(), schema::TDatabaseKind::Local, opciones);
  }
  if (programa.ActualizarEstructuraBdLocal) programa.ActualizarEstructuraBdLocal(local);
}

QDate LeerFechaParametros(TBasesDatos& bases) {
  TTablaAbierta config(bases.Tabla("TblBdRedConfig"));
  // The invalid date makes HayQueActualizar answer true, so a database without the row gets its
  // first update.
  if (config->IsEmpty()) return {};
  config->First();
  return FechaDe(config->FieldByName("Fecha_Parametros"));
}

TDerechos LeerDerechos(TBasesDatos& bases, const QString& usuario) {
  TTablaAbierta usuarios(bases.Tabla("TblUsuarios"));
  TDerechos derechos;
  const auto nombre = platform::binding::QStringToAnsi(usuario);
  // A name that cannot be converted to ANSI is treated like one with no row: all three rights keep
  // their defaults.
  if (nombre && usuarios->Locate("sUsuario", engine::TValue(*nombre), engine::loCaseInsensitive)) {
    derechos.fCrear = usuarios->FieldByName("fCrear").AsBoolean();
    derechos.fModificar = usuarios->FieldByName("fModificar").AsBoolean();
    derechos.fEliminar = usuarios->FieldByName("fEliminar").AsBoolean();
  } else {
    AnotarAviso("El usuario " + usuario + " no figura en BdRedUsuarios: sin derechos");
  }
  return derechos;
}

TResultadoArranque ArrancarTrasConexion(TPrograma& programa, const QString& ini_conexion) {
  TResultadoArranque resultado;
  TEstadoPrograma& estado = programa.Estado;
  PrepararBasesDatos(programa);
  // A database a newer program upgraded: said with what to do, and nothing
  // of it is touched.
  if (const std::optional<QString> posterior = EstructuraMasReciente(programa.Bases)) {
    // Comes before the connection values are saved and the scratch tables emptied, so a refused
    // start changes neither.
    AnotarAviso(*posterior);
    common::MostrarMensaje("Error", *posterior, common::TipoMensaje::Error);
    return resultado;
  }
  ComprobarConfiguracionGuardable(estado.RutaDatosLocales(), estado.RutaConfigIni());
  GuardarConexionRed(ini_conexion, programa.Conexion);
  VaciarTablasLocales(programa.Bases);
  {
    // The three read at once, then closed as each reading alone would.
    const TTablasAbiertas lectura({&programa.Bases.Tabla("TblBdRedConfig"), &programa.Bases.Tabla("TblUsuarios"),
                                   &programa.Bases.Tabla("TblConfig")});
    estado.Fecha_Parametros = LeerFechaParametros(programa.Bases);
    estado.sUsuario = programa.Credenciales.Usuario;
    // Must be in place before the update, which asks fModificar() whether to run on the user's
    // session or under the application account.
    estado.Derechos = LeerDerechos(programa.Bases, estado.sUsuario);
    CargarConfiguracion(programa.Bases, estado);
  }
  AbrirTablasVehi(programa.Bases);
  // A first check without the lock; ConBloqueo reads the date again once it holds the record, so
  // YaHecha is still possible here.
  if (HayQueActualizar(estado)) {
    resultado.Actualizacion = ActualizacionDiaria(programa);
    resultado.ActualizacionEjecutada = resultado.Actualizacion == TResultadoActualizacion::Hecha;
    if (resultado.Actualizacion == TResultadoActualizacion::SinCuentaAplicacion)
      AnotarAviso("Actualización diaria no realizada: falta la clave de la cuenta de la aplicación");
  }
  estado.FiltroVehiculos = LeerFiltroVehiculos(estado.RutaConfigIni());
  estado.FiltroEquipos = LeerFiltroEquipos(estado.RutaConfigIni());
  // The key is asked for only when the parameters switch it on and a ComprobarClave callback is
  // set; without the callback the start goes on.
  if (estado.Config.Clave_Activa && programa.ComprobarClave && !programa.ComprobarClave()) return resultado;
  // Asked at the end because the update may have reconnected the session under another account and
  // back.
  resultado.Continuar = programa.Bases.SesionBd.Active();
  return resultado;
}

}  // namespace app::shell
