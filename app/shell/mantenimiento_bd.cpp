/*
 * Closes and reopens the databases around work on their files, and keeps the last backup both in
 * TblBdRedConfig and in the program state. CerrarBasesDatos comes before such work; after it
 * ReabrirBaseDatosLocal, when the local data was restored, and ReabrirTablas bring the program
 * back.
 */
#include "app/shell/mantenimiento_bd.h"

#include <QDir>

#include "app/shell/abrir_tablas.h"
#include "app/shell/campos.h"
#include "app/shell/programa.h"
#include "app/shell/tabla_abierta.h"

namespace app::shell {

TPantallaGuardada::TPantallaGuardada(TEstadoPrograma& estado) : estado_(estado), pantalla_(estado.PantallaActual) {}

TPantallaGuardada::~TPantallaGuardada() { estado_.PantallaActual = pantalla_; }

void CerrarBasesDatos(TPrograma& programa) {
  programa.Bases.CerrarTablasDatos();
  programa.Bases.CerrarTablasLocales();
  programa.Bases.RegistrarPassword(programa.Claves.Tablas);
}

void ReabrirTablas(TPrograma& programa) {
  AbrirTablasVehi(programa.Bases);
  if (programa.EquiposAbiertos) AbrirTablasEquipos(programa.Bases);
  programa.Estado.PantallaActual = programa.Estado.ModuloActual;
}

void ReabrirBaseDatosLocal(TPrograma& programa) {
  const QString local = programa.Estado.RutaDatosLocales();
  programa.Bases.UsarCarpetaLocal(local.toStdString());
  programa.Bases.RegistrarPassword(programa.Claves.Tablas);
  // The structure upgrade comes last because it opens files that need the password registered just
  // above; it is skipped when no function is set.
  if (programa.ActualizarEstructuraBdLocal) programa.ActualizarEstructuraBdLocal(local);
}

void LeerUltimaCopia(TPrograma& programa) {
  TEstadoPrograma& e = programa.Estado;
  TTablaAbierta config(programa.Bases.Tabla("TblBdRedConfig"));
  // With no record yet the program state keeps its values.
  if (config->IsEmpty()) return;
  config->First();
  e.NombreUltimaCopia = TextoDe(config->FieldByName("NomBackup"));
  e.CarpetaUltimaCopia = TextoDe(config->FieldByName("PathBackup"));
  const QDate dia = FechaDe(config->FieldByName("FechaBackup"));
  // A day that is not valid gives a null QDateTime; a valid one is stored as midnight.
  e.FechaUltimaCopia = dia.isValid() ? QDateTime(dia, QTime(0, 0)) : QDateTime();
}

void AnotarCopiaRealizada(TPrograma& programa, const QString& nombre, const QString& carpeta) {
  TEstadoPrograma& e = programa.Estado;
  const QDate hoy = e.Reloj.Hoy();
  // The folder as a folder (the window adds a final separator to the path
  // it writes to).
  const QString sin_separador = QDir::cleanPath(carpeta);
  {
    TTablaAbierta config(programa.Bases.Tabla("TblBdRedConfig"));
    if (config->IsEmpty()) {
      config->Append();
    } else {
      config->First();
      config->Edit();
    }
    PonerTexto(config->FieldByName("NomBackup"), nombre);
    PonerTexto(config->FieldByName("PathBackup"), sin_separador);
    PonerFecha(config->FieldByName("FechaBackup"), hoy);
    config->Post();
  }
  // Set after Post, so a failed write leaves the remembered backup as it was.
  e.NombreUltimaCopia = nombre;
  e.CarpetaUltimaCopia = sin_separador;
  e.FechaUltimaCopia = QDateTime(hoy, QTime(0, 0));
}

}  // namespace app::shell
