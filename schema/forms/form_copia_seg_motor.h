// TFormCopiaSegMotor: writes a backup archive of the workstation's local
// data folder, or restores an archive into the folder the caller chooses.
// The archive itself is the backup archive component's; this window picks
// the files, the archive's name and the settings, and reports the outcome.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

#include "common/form_base.h"
#include "platform/browse_directory.h"
#include "schema/backup/backup_file.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace schema::forms {

// What the window shares with its caller (the common module's variables).
struct TEstadoCopias {
  QString CarpetaCopiaSeg, NombreCopiaSeg;          // typed in this showing
  QString CarpetaUltimaCopia, NombreUltimaCopia;    // the last recorded backup
  QDate FechaUltimaCopia;
  bool CopiaRealizada = false;
  bool OperacionCancelada = false;
  bool RestaurandoLocales = false;
};

// The text shown for an error code of the archive component.
QString TextoErrorCopia(int codigo);

// The archive a backup writes: the name typed, a blank, the day as
// FechaTextoCorto writes it and ".bck". With no name typed the archive takes
// the name of the folder it backs up, so it never starts with a blank.
QString NombreArchivoCopia(const QString& nombre, const QString& carpetaDatos, const QDate& dia);

class TFormCopiaSegMotor : public common::tFormBase {
  Q_OBJECT

 public:
  enum class TPagina { Salvar, Restaurar };

  // `carpetaDatosLocales`: the folder a backup takes (DatosLocales).
  TFormCopiaSegMotor(TEstadoCopias& estado, const QString& carpetaDatosLocales, QWidget* owner = nullptr);

  void PonerPagina(TPagina pagina);
  // The administration program's variant: the server's data folder, the
  // folder and name from the installation record, the "Crear Carpeta"
  // question, the restore proposal dated today, no leftover deletion (the
  // caller does it) and the window closes after every attempt.
  void PonerAdministracion(bool administracion) { administracion_ = administracion; }
  // The day the archive names take.
  std::function<QDate()> Hoy = [] { return QDate::currentDate(); };
  TPagina Pagina() const { return pagina_; }
  // The folder a restore writes into.
  QString CarpetaRestaurar;
  // Set when the folder is backed up while its server serves it: called
  // right before the archive is written, the server holding the
  // workstations' writes for as long as what it returns lives, so that the
  // archive reads one committed state. What it raises (the hold refused)
  // is a failed backup.
  std::function<std::shared_ptr<void>()> RetenerEscrituras;

  QLineEdit* EditCarpetaDestino() const { return carpeta_destino_; }
  QLineEdit* EditNomFichero() const { return nom_fichero_; }
  QLineEdit* EditFicheroOrigen() const { return fichero_origen_; }
  QPushButton* BtnAceptarCopSeg() const { return aceptar_; }
  QString NombreFichero() const { return nombre_fichero_; }
  backup::TBackupFile& BackupFile() { return backup_; }

  platform::TdfsBrowseDirectoryDlg& DlgSelCarpeta() { return dlg_sel_carpeta_; }

  // The folder chooser; a confirmed folder goes to EditCarpetaDestino.
  void BtnSelCarpetaClick();
  void BtnAceptarCopSegClick();
  void BtnCancelarCopSegClick();

 protected:
  void FormShow() override;

 private:
  void ActualizarBotonAceptar();
  bool ComprobarCarpetaCopia();
  void Salvar();
  void Restaurar();

  TEstadoCopias& estado_;
  QString datos_locales_;
  TPagina pagina_ = TPagina::Salvar;
  bool administracion_ = false;
  QString nombre_fichero_;
  bool realizada_ = false;
  backup::TBackupFile backup_;
  platform::TdfsBrowseDirectoryDlg dlg_sel_carpeta_;
  QStackedWidget* paginas_;
  QLineEdit* carpeta_destino_;
  QLineEdit* nom_fichero_;
  QLineEdit* fichero_origen_;
  QProgressBar* barra_salvar_;
  QProgressBar* barra_restaurar_;
  QPushButton* aceptar_;
  QPushButton* cancelar_;
};

}  // namespace schema::forms
