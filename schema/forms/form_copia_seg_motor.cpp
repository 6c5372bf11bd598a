/*
 * Builds a two-page window that saves the local data folder into one .bck archive or restores such
 * an archive, and drives the backup component from it. PonerPagina picks the page, FormShow fills
 * its fields with proposals, and accepting runs Salvar or Restaurar, which set up backup_ just
 * before using it. Outcomes reach the caller through the shared TEstadoCopias, whose text fields
 * also follow what is typed. Page, variant and, for a restore, CarpetaRestaurar have to be set
 * before the window is shown and accepted, since FormShow chooses its proposals by page and
 * variant.
 */
#include "schema/forms/form_copia_seg_motor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "schema/estructura/ficheros_carpeta.h"

namespace schema::forms {

// A code without a case of its own falls to the general text, so the user is told something for
// any number: 6 gives the compression error, 42 the general one.
QString TextoErrorCopia(int codigo) {
  switch (codigo) {
    case 1:
      return "Error, no se puede leer fichero";
    case 2:
      return "Error, no se puede escribir fichero";
    case 3:
      return "Error, no se puede leer el archivo copia de seguridad";
    case 4:
      return "Error, no se puede crear el archivo copia de seguridad";
    case 5:
      return "Error, tipo de archivo incorrecto";
    case 6:
      return "Error de compresión";
    case 7:
      return "Error, no se puede crear fichero temporal para guardar los IDs de los ficheros";
    default:
      return "Error al realizar la copia de seguridad";
  }
}

QString NombreArchivoCopia(const QString& nombre, const QString& carpetaDatos, const QDate& dia) {
  // A name made only of blanks counts as no name. With the folder /srv/Locales the archive is then
  // called "Locales", a blank, the day and ".bck".
  const QString base = nombre.trimmed().isEmpty() ? QDir(carpetaDatos).dirName() : nombre;
  return base + " " + common::FechaTextoCorto(dia) + ".bck";
}

namespace {

QLineEdit* Edit(QWidget* padre, const char* nombre) {
  auto* edit = new QLineEdit(padre);
  edit->setObjectName(nombre);
  return edit;
}

}  // namespace

// Keeps a reference to the caller's state, not a copy, so that state has to outlive the window.
// The signal handlers connected further down write into it on each change of the fields.
TFormCopiaSegMotor::TFormCopiaSegMotor(TEstadoCopias& estado, const QString& carpetaDatosLocales, QWidget* owner)
    : tFormBase(owner), estado_(estado), datos_locales_(carpetaDatosLocales) {
  setObjectName("FormCopiaSegMotor");
  setWindowTitle("Copias de Seguridad");
  auto* capa = new QVBoxLayout(this);
  paginas_ = new QStackedWidget(this);

  auto* salvar = new QWidget(paginas_);
  salvar->setObjectName("tsSalvar");
  auto* capa_salvar = new QVBoxLayout(salvar);
  auto* destino = new QGroupBox("Carpeta de destino", salvar);
  auto* capa_destino = new QHBoxLayout(destino);
  carpeta_destino_ = Edit(destino, "EditCarpetaDestino");
  auto* sel_carpeta = new QPushButton("...", destino);
  sel_carpeta->setObjectName("BtnSelCarpeta");
  sel_carpeta->setToolTip("Seleccionar carpeta de Destino");
  capa_destino->addWidget(carpeta_destino_);
  capa_destino->addWidget(sel_carpeta);
  nom_fichero_ = Edit(salvar, "EditNomFichero");
  barra_salvar_ = new QProgressBar(salvar);
  barra_salvar_->setObjectName("BarraSalvar");
  capa_salvar->addWidget(destino);
  capa_salvar->addWidget(new QLabel("Nombre del fichero de copia de seguridad", salvar));
  capa_salvar->addWidget(nom_fichero_);
  capa_salvar->addWidget(barra_salvar_);

  auto* restaurar = new QWidget(paginas_);
  restaurar->setObjectName("tsRestaurar");
  auto* capa_restaurar = new QVBoxLayout(restaurar);
  auto* origen = new QGroupBox("Fichero de origen", restaurar);
  auto* capa_origen = new QHBoxLayout(origen);
  fichero_origen_ = Edit(origen, "EditFicheroOrigen");
  auto* sel_fichero = new QPushButton("...", origen);
  sel_fichero->setObjectName("BtnSelFichero");
  sel_fichero->setToolTip("Seleccionar fichero");
  capa_origen->addWidget(fichero_origen_);
  capa_origen->addWidget(sel_fichero);
  barra_restaurar_ = new QProgressBar(restaurar);
  barra_restaurar_->setObjectName("BarraRestaurar");
  capa_restaurar->addWidget(origen);
  capa_restaurar->addWidget(barra_restaurar_);
  // The order of these two calls fixes the page numbers, 0 for saving and 1 for restoring, which
  // PonerPagina uses as they are.
  paginas_->addWidget(salvar);
  paginas_->addWidget(restaurar);

  aceptar_ = new QPushButton("&Aceptar", this);
  aceptar_->setObjectName("BtnAceptarCopSeg");
  aceptar_->setToolTip("Aceptar los datos y cerrar el diálogo");
  aceptar_->setDefault(true);
  // Both path fields start empty, so there is nothing to accept yet; ActualizarBotonAceptar
  // enables the button once the current page has a path.
  aceptar_->setEnabled(false);
  cancelar_ = new QPushButton("&Cancelar", this);
  cancelar_->setObjectName("BtnCancelarCopSeg");
  cancelar_->setToolTip("Abandonar el diálogo sin hacer nada");
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar_);
  capa->addWidget(paginas_, 1);
  capa->addLayout(botones);

  backup_.CompressionLevel = backup::TCompressionLevel::clMax;
  backup_.OnProgress = [this](const std::string&, int porcentaje, bool&) {
    (pagina_ == TPagina::Salvar ? barra_salvar_ : barra_restaurar_)->setValue(porcentaje);
    // The backup or restore call does not return to the event loop until it ends; without this the
    // bar would not be repainted meanwhile.
    QCoreApplication::processEvents();
  };
  // The answer goes back to the component through `seguir`: cancelling the question sets it to
  // false.
  backup_.OnNeedDisk = [](std::uint16_t, bool& seguir) {
    seguir = common::MostrarPregunta("Realizar Copia de Seguridad", "Introducir un disquete en la disquetera", true,
                                     common::BotonesPregunta::AceptarCancelar, common::TipoMensaje::Informacion);
  };
  // The window's text for the code, and on a second line what the error
  // concerns (the file, escaped, or the damage found) when it is known.
  backup_.OnError = [this](int codigo, const std::string&) {
    QString texto = TextoErrorCopia(codigo);
    if (!backup_.ErrorDetail().empty()) texto += "\n" + QString::fromStdString(backup_.ErrorDetail());
    common::MostrarMensaje("Realizar Copia de Seguridad", texto, common::TipoMensaje::Error);
  };

  connect(carpeta_destino_, &QLineEdit::textChanged, this, [this](const QString& texto) {
    estado_.CarpetaCopiaSeg = texto;
    ActualizarBotonAceptar();
  });
  connect(nom_fichero_, &QLineEdit::textChanged, this, [this](const QString& texto) {
    // Two forms of the name are kept: for "Taller" the state gets "Taller" alone, while
    // nombre_fichero_ gets "Taller", the day and ".bck". The state must stay undated, because a
    // later restore proposal appends the day itself.
    nombre_fichero_ = NombreArchivoCopia(texto, datos_locales_, Hoy());
    estado_.NombreCopiaSeg = texto;
  });
  connect(fichero_origen_, &QLineEdit::textChanged, this, [this] { ActualizarBotonAceptar(); });
  dlg_sel_carpeta_.Caption = "Salvar Copia de Seguridad";
  dlg_sel_carpeta_.StatusText = "Seleccionar la carpeta donde se guardará la copia de seguridad";
  dlg_sel_carpeta_.ShowSelectionInStatus = false;
  // The choosers start at the program's folder (no floppy drives here).
  connect(sel_carpeta, &QPushButton::clicked, this, [this] { BtnSelCarpetaClick(); });
  connect(sel_fichero, &QPushButton::clicked, this, [this] {
    const QString fichero = QFileDialog::getOpenFileName(this, "Seleccionar Fichero", common::DirectorioPrograma(),
                                                         "Ficheros de copia de seguridad (*.bck)");
    // An empty result means the chooser was cancelled; the path already in the field then stays.
    if (!fichero.isEmpty()) fichero_origen_->setText(fichero);
  });
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    common::EjecutarProtegido([this] {
      BtnAceptarCopSegClick();
      return true;
    });
  });
  connect(cancelar_, &QPushButton::clicked, this, [this] { BtnCancelarCopSegClick(); });
}

void TFormCopiaSegMotor::BtnSelCarpetaClick() {
  // Selection works both ways: before Execute it is the folder the chooser opens at, afterwards
  // the folder confirmed. Writing that into the field also updates the state and the accept button
  // through textChanged.
  dlg_sel_carpeta_.Selection = common::DirectorioPrograma();
  if (dlg_sel_carpeta_.Execute(this)) carpeta_destino_->setText(dlg_sel_carpeta_.Selection);
}

void TFormCopiaSegMotor::PonerPagina(TPagina pagina) {
  // Has to be set before ActualizarBotonAceptar runs, which looks at the path field of the current
  // page.
  pagina_ = pagina;
  paginas_->setCurrentIndex(pagina == TPagina::Salvar ? 0 : 1);
  setWindowTitle(pagina == TPagina::Salvar ? "Salvar copia de seguridad" : "Restaurar copia de seguridad");
  ActualizarBotonAceptar();
}

void TFormCopiaSegMotor::ActualizarBotonAceptar() {
  // Only an empty path disables the button. Whether the destination folder exists is checked
  // later, in ComprobarCarpetaCopia.
  aceptar_->setEnabled(!(pagina_ == TPagina::Salvar ? carpeta_destino_ : fichero_origen_)->text().isEmpty());
}

void TFormCopiaSegMotor::FormShow() {
  // Cleared before the fields are filled, because setText writes the new text back here through
  // textChanged; clearing afterwards would wipe the proposals.
  estado_.CarpetaCopiaSeg.clear();
  estado_.NombreCopiaSeg.clear();
  // Lets the same window save again in a new showing; Salvar returns at once while this is true.
  realizada_ = false;
  if (administracion_) estado_.CopiaRealizada = false;
  if (pagina_ == TPagina::Salvar) {
    if (!estado_.CarpetaUltimaCopia.isEmpty()) carpeta_destino_->setText(estado_.CarpetaUltimaCopia);
    // No backup recorded yet: the name of the folder backed up is proposed.
    nom_fichero_->setText(estado_.NombreUltimaCopia.isEmpty() ? QDir(datos_locales_).dirName()
                                                              : estado_.NombreUltimaCopia);
    // Computed here as well because textChanged stays silent when the proposed text equals the one
    // already in the field. Without this line, a window shown again the next day would keep
    // yesterday's date in the archive name.
    nombre_fichero_ = NombreArchivoCopia(nom_fichero_->text(), datos_locales_, Hoy());
  } else if (administracion_) {
    // The archive of today's backup under the recorded folder and name.
    fichero_origen_->setText(common::UnirRuta(estado_.CarpetaUltimaCopia, estado_.NombreUltimaCopia + " " +
                                                                              common::FechaTextoCorto(Hoy()) + ".bck"));
  } else if (!estado_.CarpetaUltimaCopia.isEmpty() && !estado_.NombreUltimaCopia.isEmpty()) {
    // The workstation's proposal carries the day of the last recorded backup, not today, so that
    // it points at the archive that backup wrote.
    fichero_origen_->setText(estado_.CarpetaUltimaCopia + "/" + estado_.NombreUltimaCopia + " " +
                             common::FechaTextoCorto(estado_.FechaUltimaCopia) + ".bck");
  } else {
    fichero_origen_->clear();
  }
  ActualizarBotonAceptar();
}

// Returns whether the folder exists at the end, not what the user answered. mkdir creates just the
// last level: for /copias/taller with /copias missing it fails and the result is false, without
// OperacionCancelada being set. Answering no does set it.
bool TFormCopiaSegMotor::ComprobarCarpetaCopia() {
  const QString carpeta = carpeta_destino_->text();
  if (QDir(carpeta).exists()) return true;
  if (common::MostrarPregunta("Atención",
                              QStringLiteral("La carpeta de Copia de Seguridad no existe. \rPuede crear la carpeta "
                                             "mostrada o puede seleccionar\runa carpeta existente desde el botón \"") +
                                  (administracion_ ? "Crear Carpeta" : "Buscar Carpeta") + u'"',
                              true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    QDir().mkdir(carpeta);
  } else {
    estado_.OperacionCancelada = true;
  }
  return QDir(carpeta).exists();
}

void TFormCopiaSegMotor::Salvar() {
  if (realizada_) return;
  if (!ComprobarCarpetaCopia()) {
    // The administration variant closes on a missing folder; the workstation's window stays open
    // so that another folder can be chosen.
    if (administracion_) {
      estado_.CopiaRealizada = false;
      reject();
    }
    return;
  }
  if (!administracion_) {
    aceptar_->setEnabled(false);
    cancelar_->setEnabled(false);
    // Only the engine's own leftovers go: archives and swap markers stay.
    estructura::BorrarFicherosSobrantes(datos_locales_.toStdString());
  }
  // The engine's leftovers never go into the archive (a served folder's
  // are not deleted under its server).
  std::vector<std::string> ficheros;
  // Takes the files directly inside the folder, hidden ones included and sorted by name;
  // subfolders are not entered.
  for (const QFileInfo& f : QDir(datos_locales_).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
    if (estructura::EsFicheroSobrante(f.fileName().toStdString())) continue;
    ficheros.push_back(f.absoluteFilePath().toStdString());
  }
  backup_.MaxSize = 0;
  backup_.SetBackupMode(backup::TBackupMode::bmAll);
  backup_.CompressionLevel = backup::TCompressionLevel::clMax;
  backup_.SaveFileID = true;
  // The archive path is made by plain concatenation below, so without the final slash "/copias"
  // and "Taller" would run together as "/copiasTaller". Changing the field's text also puts the
  // slash into the shared state.
  if (!carpeta_destino_->text().endsWith('/')) carpeta_destino_->setText(carpeta_destino_->text() + "/");
  bool hecha = false;
  try {
    // Declared inside the try block and before Backup, so the hold lasts for the whole archive
    // writing and ends with the block, before the message boxes below wait for the user. When no
    // hold function is set it stays empty and the backup runs without one.
    std::shared_ptr<void> retencion;
    if (RetenerEscrituras) retencion = RetenerEscrituras();
    backup_.ServerWritesHeld = static_cast<bool>(RetenerEscrituras);
    hecha = backup_.Backup(ficheros, (carpeta_destino_->text() + nombre_fichero_).toStdString());
  } catch (const std::exception&) {
    // The server would not hold its writes (a transaction did not end in
    // time): no archive.
    hecha = false;
  }
  if (hecha) {
    common::MostrarMensaje("Salvar Copia de Seguridad", "Copia de Seguridad realizada", common::TipoMensaje::Informacion);
    estado_.CopiaRealizada = true;
    // Here the administration variant records the folder and the undated name itself; otherwise
    // the caller finds what was typed in CarpetaCopiaSeg and NombreCopiaSeg.
    if (administracion_) {
      estado_.CarpetaUltimaCopia = carpeta_destino_->text();
      estado_.NombreUltimaCopia = nom_fichero_->text();
    }
    realizada_ = true;
  } else {
    common::MostrarMensaje("Salvar Copia de Seguridad", "Error al salvar Copia de Seguridad", common::TipoMensaje::Error);
    estado_.CopiaRealizada = false;
  }
  // The window closes as accepted after a failed backup too, so callers must read CopiaRealizada
  // and not the dialog's result.
  accept();
}

void TFormCopiaSegMotor::Restaurar() {
  if (!common::MostrarPregunta("Restaurar Copia de Seguridad", "Se sobreescribirán los datos anteriores. ¿Desea continuar?",
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    if (administracion_) {
      estado_.CopiaRealizada = false;
      reject();
    }
    return;
  }
  backup_.RestoreMode = backup::TRestoreMode::rmAll;
  // Salvar hands over absolute paths; with full paths off, the files go into CarpetaRestaurar
  // rather than to the places they were taken from.
  backup_.RestoreFullPath = false;
  if (backup_.Restore(fichero_origen_->text().toStdString(), CarpetaRestaurar.toStdString())) {
    common::MostrarMensaje("Restaurar Copia de Seguridad", "Copia de Seguridad restaurada",
                           common::TipoMensaje::Informacion);
    estado_.CopiaRealizada = true;
    accept();
  } else {
    common::MostrarMensaje("Restaurar Copia de Seguridad", "Error al restaurar Copia de Seguridad",
                           common::TipoMensaje::Error);
    estado_.CopiaRealizada = false;
    // Unlike a failed save, a failed restore leaves the workstation's window open, so another
    // archive can be tried.
    if (administracion_) reject();
  }
}

void TFormCopiaSegMotor::BtnAceptarCopSegClick() {
  common::CambiarCursor(static_cast<int>(Qt::WaitCursor));
  // Puts the cursor back in its destructor, which covers the early returns of Salvar and Restaurar
  // as well as an exception leaving them.
  struct TRestaurarCursor {
    ~TRestaurarCursor() { common::RestaurarCursor(); }
  } restaurar;
  if (pagina_ == TPagina::Salvar) {
    Salvar();
  } else {
    Restaurar();
  }
}

void TFormCopiaSegMotor::BtnCancelarCopSegClick() {
  // Nothing in this window sets the flag back to false, FormShow included, so a caller that shows
  // it again has to reset it.
  estado_.OperacionCancelada = true;
  if (administracion_) estado_.CopiaRealizada = false;
  reject();
}

}  // namespace schema::forms
