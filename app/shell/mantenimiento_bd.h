// What the main window's repair and backup actions do around their windows:
// the program's databases closed while a window works on the files and
// opened again afterwards, the page code kept, and the last backup of the
// installation remembered.
//
// The last backup is kept in the installation record BdRedConfig
// (NomBackup, PathBackup, FechaBackup), the record the backup reminder at
// close reads.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

namespace app::shell {

class TPrograma;
struct TEstadoPrograma;

// Keeps PantallaActual across an action and puts it back when it goes,
// also after an exception.
class TPantallaGuardada {
 public:
  explicit TPantallaGuardada(TEstadoPrograma& estado);
  ~TPantallaGuardada();
  TPantallaGuardada(const TPantallaGuardada&) = delete;
  TPantallaGuardada& operator=(const TPantallaGuardada&) = delete;

 private:
  TEstadoPrograma& estado_;
  std::uint8_t pantalla_;
};

// Closes every table of both databases and registers the table password on
// both sessions again, before a window opens their files exclusively.
void CerrarBasesDatos(TPrograma& programa);

// After a repair or a restore: the vehicle side (and the equipment side,
// when its page was visited) open again; PantallaActual := ModuloActual.
void ReabrirTablas(TPrograma& programa);

// After a restore of the local data: the local database points at
// DatosLocales again, the password is registered and its structure is
// brought up to date.
void ReabrirBaseDatosLocal(TPrograma& programa);

// The last backup recorded for the installation, into the program state
// (CarpetaUltimaCopia, NombreUltimaCopia, FechaUltimaCopia).
void LeerUltimaCopia(TPrograma& programa);
// A backup was written: today, its name and folder become the last backup,
// in BdRedConfig and in the program state.
void AnotarCopiaRealizada(TPrograma& programa, const QString& nombre, const QString& carpeta);

}  // namespace app::shell
