/*
 * Builds the three-tab editor for one person and keeps it in step with the controller, persona_.
 * An edit passes through Cambiado, which converts the text and hands it to the controller;
 * Refrescar then rewrites the other controls, including the calculated expiry dates and the Accept
 * button. The flag cargando_ separates the two directions: while it is set, changes made by the
 * code are not reported as typing. The combos must be filled before Refrescar, because it selects
 * their items by name. Photos and the auxiliary tables are handled by their own dialogs, followed
 * by a full refresh.
 */
#include "app/catalogues/forms/form_ed_conductores.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/catalogues/forms/form_catalogo.h"
#include "app/catalogues/forms/opciones.h"
#include "app/catalogues/lista_catalogo.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace catalogos::forms {

namespace {

// The date fields of the person, each with its date button; the licence
// expiry is typed only.
const std::vector<std::string>& CamposFecha() {
  static const std::vector<std::string> campos = {
      "FECHA_ALTA",    "FECHA_BAJA", "FECHA_EXP",     "FECHA_RENOV", "CADUCA_PER_CON", "RENOV_DES_TAR",
      "FECHA_PUNTOS",  "FECHA_CAP",  "FECHA_ADR",     "FECHA_EXP_CAP", "FECHA_EXP_ADR", "RENOV_TAR"};
  return campos;
}

// Decides three things that must agree for a field: the edit's date preparation in NuevoEdit, the
// parsing in Cambiado and the way Refrescar writes the value. A new date field therefore has to be
// added to CamposFecha.
bool EsFecha(const std::string& campo) {
  const auto& f = CamposFecha();
  return std::find(f.begin(), f.end(), campo) != f.end();
}

// The number edits: whole numbers, and the hourly price with decimals.
bool EsNumero(const std::string& campo) {
  static const std::vector<std::string> campos = {"VALIDEZ",     "VALIDEZ_DES_TAR", "PRECIO_HORA",
                                                  "PUNTOS_PER_CON", "REVISAR_PUNTOS", "VALIDEZ_CAP",
                                                  "DURACION_CONTRATO", "VALIDEZ_ADR", "VALIDEZ_TAR"};
  return std::find(campos.begin(), campos.end(), campo) != campos.end();
}

// A configured size of zero or less falls back to 120 by 150, each side on its own. Scaled
// contents stretch the photo to fill the label, without keeping its proportions.
QLabel* NuevaImagen(QWidget* padre, const QString& nombre, const app::shell::TConfig& config) {
  auto* imagen = new QLabel(padre);
  imagen->setObjectName(nombre);
  imagen->setToolTip(QStringLiteral("Doble Click para insertar Imagen (Utilice formato JPG)"));
  imagen->setFixedSize(config.W_Foto_Conduc > 0 ? config.W_Foto_Conduc : 120,
                       config.H_Foto_Conduc > 0 ? config.H_Foto_Conduc : 150);
  imagen->setScaledContents(true);
  imagen->setFrameShape(QFrame::Box);
  return imagen;
}

}  // namespace

// Creates the edit for a field and registers it in edits_, which is how Edit and Refrescar find
// it. The map holds one edit per field, so a second call for the same field would replace the
// first entry and leave that edit without refreshes.
QLineEdit* TFormEdConductores::NuevoEdit(QWidget* panel, const std::string& campo, const QString& nombre) {
  auto* edit = new QLineEdit(panel);
  edit->setObjectName(nombre);
  edits_[campo] = edit;
  if (EsFecha(campo)) {
    common::PrepararEditFecha(edit, true);
  } else if (EsNumero(campo)) {
    const bool decimales = campo != "VALIDEZ" && campo != "VALIDEZ_DES_TAR" && campo != "VALIDEZ_TAR";
    if (campo != "VALIDEZ_TAR") common::PrepararEditNumero(edit, decimales, false);
  }
  // textChanged also fires when code sets the text, so Cambiado depends on cargando_ to tell the
  // two apart. The field name is captured by value because the connection outlives this call.
  connect(edit, &QLineEdit::textChanged, this, [this, campo, edit] { Cambiado(campo, edit); });
  return edit;
}

TFormEdConductores::TFormEdConductores(TEditorPersonal& editor, QWidget* owner)
    : TVentanaEditor(editor, owner), persona_(editor) {
  setObjectName(QStringLiteral("TFormEdConductores"));
  setWindowTitle(QStringLiteral("Editar Datos de Personal"));
  setFixedSize(780, 507);
  cargando_ = true;  // the controls being built say nothing to the controller
  const app::shell::TConfig& config = persona_.Contexto().Config();
  auto* raiz = new QVBoxLayout(this);
  pestanas_ = new QTabWidget(this);
  pestanas_->setObjectName(QStringLiteral("PcConductores"));
  raiz->addWidget(pestanas_);

  // ---- "Datos personales" ----
  datos_ = new QWidget();
  datos_->setObjectName(QStringLiteral("PnlDatos"));
  pestanas_->addTab(datos_, QStringLiteral("Datos personales"));
  auto* rejilla = new QGridLayout(datos_);
  int fila = 0;
  // Places a label and its control in the current row without advancing it; fila is captured by
  // reference, so each caller moves to the next row itself.
  auto par = [&](int col, const QString& etiqueta, QWidget* control) {
    rejilla->addWidget(new QLabel(etiqueta, datos_), fila, col);
    rejilla->addWidget(control, fila, col + 1);
  };
  empresa_ = new QComboBox(datos_);
  empresa_->setObjectName(QStringLiteral("CbEmpresa"));
  empresa_->setMaxVisibleItems(20);
  aux_empresas_ = new QPushButton(QStringLiteral("..."), datos_);
  aux_empresas_->setObjectName(QStringLiteral("BtnBdAuxEmpresas"));
  aux_empresas_->setToolTip(QStringLiteral("Base de datos Auxiliar de Empresas"));
  par(0, QStringLiteral("Empresa"), empresa_);
  rejilla->addWidget(aux_empresas_, fila, 2);
  cargo_ = new QComboBox(datos_);
  cargo_->setObjectName(QStringLiteral("CbCargo"));
  cargo_->setMaxVisibleItems(20);
  aux_cargos_ = new QPushButton(QStringLiteral("..."), datos_);
  aux_cargos_->setObjectName(QStringLiteral("BtnBdAuxCargos"));
  aux_cargos_->setToolTip(QStringLiteral("Base de datos Auxiliar de Cargos"));
  par(3, QStringLiteral("Puesto"), cargo_);
  rejilla->addWidget(aux_cargos_, fila++, 5);
  const struct {
    const char* campo;
    const char* nombre;
    const char* etiqueta;
  } identidad[] = {
      {"CONDUCTOR", "EditConductor", "Nombre"},       {"NIF", "EditDni", "D.N.I."},
      {"PASAPORTE", "EditPasaporte", "Pasaporte"},    {"PER_RESIDENCIA", "EditPerResidencia", "P.Resid."},
      {"DOMICILIO", "EditDomicilio", "Domicilio"},    {"POBLACION", "EditPoblacion", "Población"},
      {"PROVINCIA", "EditProvincia", "Provincia"},    {"COD_POSTAL", "EditCodPostal", "Cod. Postal"},
      {"TELEFONO", "EditTelefono", "Teléfono"},       {"MOVIL", "EditMovil", "Movil"},
      {"FECHA_ALTA", "EditFechaAlta", "Fecha Alta"},  {"FECHA_BAJA", "EditFechaBaja", "Fecha Baja"},
      {"PRECIO_HORA", "EditPrecioHora", "Precio hora:"},
  };
  int col = 0;
  // Fields alternate between columns 0 and 3, two to a row, with the third column of each half
  // left for a date button. The combos took row 0, so the thirteen fields fill rows 1 to 7 and
  // PRECIO_HORA stands alone in row 7.
  for (const auto& d : identidad) {
    QLineEdit* edit = NuevoEdit(datos_, d.campo, QString::fromLatin1(d.nombre));
    par(col, QString::fromUtf8(d.etiqueta), edit);
    if (EsFecha(d.campo)) {
      auto* boton = new common::tBotonFecha(datos_);
      boton->SetEditComp(edit);
      rejilla->addWidget(boton, fila, col + 2);
    }
    col = col == 0 ? 3 : 0;
    if (col == 0) ++fila;
  }
  // A half-filled last row still counts: here col is 3 after the loop, so fila goes from 7 to 8
  // and the option boxes do not land on PRECIO_HORA.
  if (col != 0) ++fila;
  contrato_ = CrearOpciones(datos_, QStringLiteral(" Tipo de Contrato "), QStringLiteral("DbRgTipoContrato"),
                            {QStringLiteral("Indefinido"), QStringLiteral("Temporal")});
  // The button group's parent is the box that holds the options, so the duration controls can be
  // added to that box's layout.
  auto* grupo_contrato = static_cast<QWidget*>(contrato_->parent());
  duracion_ = new QLabel(QStringLiteral("Duración"), grupo_contrato);
  duracion_->setObjectName(QStringLiteral("LblDuracion"));
  grupo_contrato->layout()->addWidget(duracion_);
  grupo_contrato->layout()->addWidget(
      NuevoEdit(grupo_contrato, "DURACION_CONTRATO", QStringLiteral("EditDuracionContrato")));
  meses_ = new QLabel(QStringLiteral("Meses"), grupo_contrato);
  meses_->setObjectName(QStringLiteral("LblMeses"));
  grupo_contrato->layout()->addWidget(meses_);
  rejilla->addWidget(grupo_contrato, fila, 0, 1, 3);
  situacion_ = CrearOpciones(datos_, QStringLiteral(" Situación Laboral "), QStringLiteral("RgSituacion"),
                             {QStringLiteral("En Activo"), QStringLiteral("Baja Médica"), QStringLiteral("Baja Empresa")});
  rejilla->addWidget(static_cast<QWidget*>(situacion_->parent()), fila++, 3, 1, 3);
  // idClicked is emitted for clicks and not for setChecked, so a selection restored by code does
  // not return here as a choice.
  connect(situacion_, &QButtonGroup::idClicked, this, [this](int i) {
    persona_.ElegirSituacion(i);
    Refrescar();
  });
  connect(contrato_, &QButtonGroup::idClicked, this, [this](int i) {
    // Option 0, "Indefinido", is passed as true and option 1 as false; Refrescar maps the stored
    // "True" and "False" back to the same positions.
    persona_.ElegirTipoContrato(i == 0);
    Refrescar();
  });
  imagen_ = NuevaImagen(datos_, QStringLiteral("Imagen"), config);
  // By now fila is 9, so the photo spans rows 0 to 8, beside everything placed so far. It has to
  // be added after the other rows for the span to be right.
  rejilla->addWidget(imagen_, 0, 6, fila, 1, Qt::AlignTop);
  imagen_->installEventFilter(this);

  // ---- "Otros datos" ----
  datos1_ = new QWidget();
  datos1_->setObjectName(QStringLiteral("PnlDatos1"));
  pestanas_->addTab(datos1_, QStringLiteral("Otros datos"));
  auto* otros = new QGridLayout(datos1_);
  struct TCampo {
    const char* campo;  // empty: a calculated expiry (`nombre` says which)
    const char* nombre;
    const char* etiqueta;
    const char* unidad = nullptr;  // a label after the edit ("Años", "Días")
  };
  // Lays out fields two to a row, each taking three columns: label, edit, and a unit or date
  // button. In the licence box VALIDEZ has n = 3, so it goes to row 1 with its label in column 3,
  // its edit in column 4 and "Años" in column 5.
  auto grupo = [&](const QString& titulo, std::initializer_list<TCampo> campos, int fila_grupo, int col_grupo) {
    auto* caja = new QGroupBox(titulo, datos1_);
    auto* r = new QGridLayout(caja);
    int n = 0;
    for (const TCampo& c : campos) {
      QLineEdit* edit = nullptr;
      // A calculated expiry is kept in calculados_ and not in edits_, so it is never sent to the
      // controller. Refrescar looks it up by this same object name, so the two spellings must be
      // changed together.
      if (*c.campo == '\0') {
        edit = new QLineEdit(caja);
        edit->setObjectName(QString::fromLatin1(c.nombre));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setStyleSheet(QStringLiteral("background: #ffffe1"));
        calculados_[c.nombre] = edit;
      } else {
        edit = NuevoEdit(caja, c.campo, QString::fromLatin1(c.nombre));
        if (std::string(c.campo) == "CADUCA_PER_CON") edit->setStyleSheet(QStringLiteral("background: #ffffe1"));
      }
      r->addWidget(new QLabel(QString::fromUtf8(c.etiqueta), caja), n / 2, (n % 2) * 3);
      r->addWidget(edit, n / 2, (n % 2) * 3 + 1);
      if (c.unidad != nullptr) r->addWidget(new QLabel(QString::fromUtf8(c.unidad), caja), n / 2, (n % 2) * 3 + 2);
      // The date button uses the same cell as the unit label, so a date field in these tables must
      // not be given a unit.
      if (*c.campo != '\0' && EsFecha(c.campo) && std::string(c.campo) != "CADUCA_PER_CON") {
        auto* boton = new common::tBotonFecha(caja);
        boton->setObjectName(QStringLiteral("BtnFecha") + QString::fromLatin1(c.nombre));
        boton->SetEditComp(edit);
        r->addWidget(boton, n / 2, (n % 2) * 3 + 2);
      }
      ++n;
    }
    otros->addWidget(caja, fila_grupo, col_grupo);
  };
  grupo(QStringLiteral(" Datos Permisos de Conducir "),
        {{"PER_CONDUCIR", "EditPermisos", "Permisos de conducir"},
         {"FECHA_EXP", "EditExpedicion", "Expedición"},
         {"FECHA_RENOV", "EditRenovacion", "Renovado"},
         {"VALIDEZ", "EditValidezA", "Renovar Cada", "Años"},
         {"CADUCA_PER_CON", "EditCaducaPerCon", "Caduca"},
         {"PUNTOS_PER_CON", "EditPuntos", "Puntos"},
         {"FECHA_PUNTOS", "EditFechaPuntos", "Fecha"},
         {"REVISAR_PUNTOS", "EditRevisarPuntos", "Revisar Cada", "Días"},
         {"", "EditCaducaPuntos", "Caduca"}},
        0, 0);
  grupo(QStringLiteral(" Tarjeta de Conductor  "),
        {{"RENOV_DES_TAR", "EditRenovDesTar", "Descargada"},
         {"VALIDEZ_DES_TAR", "EditValidezDesTar", "Días Validez"},
         {"", "EditCaducaDesTar", "Caduca"},
         {"RENOV_TAR", "EditRenovTar", "Renovada"},
         {"VALIDEZ_TAR", "EditValidezTar", "Años Validez"},
         {"", "EditCaducaTar", "Caduca"}},
        0, 1);
  grupo(QStringLiteral(" Certificación C.A.P. "),
        {{"FECHA_EXP_CAP", "EditFechaExpCap", "Expedición"},
         {"FECHA_CAP", "EditFechaCap", "Renovado"},
         {"VALIDEZ_CAP", "EditValidezCap", "Años Validez"},
         {"", "CaducaCap", "Caduca"}},
        1, 0);
  grupo(QStringLiteral(" Certificación A.D.R. "),
        {{"FECHA_EXP_ADR", "EditFechaExpADR", "Expedición"},
         {"FECHA_ADR", "EditFechaAdr", "Renovado"},
         {"VALIDEZ_ADR", "EditValidezAdr", "Años Validez"},
         {"", "EditCaducaAdr", "Caduca"}},
        1, 1);
  imagen1_ = NuevaImagen(datos1_, QStringLiteral("Imagen1"), config);
  otros->addWidget(imagen1_, 0, 2, 2, 1, Qt::AlignTop);
  imagen1_->installEventFilter(this);

  // ---- "Notas" ----
  auto* hoja_notas = new QWidget();
  hoja_notas->setObjectName(QStringLiteral("TsNotas"));
  pestanas_->addTab(hoja_notas, QStringLiteral("Notas"));
  auto* caja_notas = new QVBoxLayout(hoja_notas);
  notas_ = new QPlainTextEdit(hoja_notas);
  notas_->setObjectName(QStringLiteral("DbmObservaciones"));
  notas_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  caja_notas->addWidget(notas_);
  // Passing notas_ as the origin keeps Refrescar from replacing the text being typed, which would
  // move the cursor.
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
    if (cargando_) return;
    persona_.FijarTexto("OBSERVACIONES", notas_->toPlainText());
    Refrescar(notas_);
  });

  // ---- Buttons ----
  CrearBotones(*raiz);
  // activated reports only the user's choice, not setCurrentIndex. The item's data holds the
  // company code, so the controller receives the code and not the position in the list.
  connect(empresa_, &QComboBox::activated, this, [this](int i) {
    if (cargando_ || i < 0) return;
    persona_.ElegirEmpresa(empresa_->itemData(i).toInt());
    Refrescar(empresa_);
  });
  connect(cargo_, &QComboBox::activated, this, [this](int i) {
    if (cargando_ || i < 0) return;
    persona_.ElegirCargo(cargo_->itemData(i).toInt());
    Refrescar(cargo_);
  });
  connect(aux_empresas_, &QPushButton::clicked, this, &TFormEdConductores::AbrirEmpresas);
  connect(aux_cargos_, &QPushButton::clicked, this, &TFormEdConductores::AbrirCargos);
  // Leaving the licence edits.
  connect(Edit("PER_CONDUCIR"), &QLineEdit::editingFinished, this, [this] { SalirPermiso(false); });
  // Only leaving the issue date may raise the warning, so the user can go from the licence field
  // to a date that is still blank without being stopped.
  connect(Edit("FECHA_EXP"), &QLineEdit::editingFinished, this, [this] { SalirPermiso(true); });
  connect(Edit("VALIDEZ"), &QLineEdit::editingFinished, this, [this] {
    persona_.SalirValidez();
    Refrescar(Edit("VALIDEZ"));
  });
  // From here on, changes in the edits reach the controller.
  cargando_ = false;
}

// Returns null for a field without an edit. The constructor, Refrescar and SalirPermiso use the
// result unchecked, so the field names they pass must stay in the tables above.
QLineEdit* TFormEdConductores::Edit(const std::string& campo) const {
  const auto it = edits_.find(campo);
  return it == edits_.end() ? nullptr : it->second;
}

// Turns the edit's text into what the controller expects, sends it through the setter that suits
// the field, and refreshes the rest of the window. An unfinished date normally returns early, so
// the controller keeps its previous value until the date is complete or blank.
void TFormEdConductores::Cambiado(const std::string& campo, QLineEdit* edit) {
  if (cargando_) return;
  QString texto = edit->text();
  if (EsFecha(campo)) {
    // A complete date, or a blank edit; half a date waits for the rest.
    const QDate fecha = common::FechaDeEdit(edit);
    if (fecha.isValid()) {
      texto = common::TextoFecha(fecha);
    } else if (common::FechaEnBlanco(edit->displayText())) {
      texto.clear();
    } else if (campo != "FECHA_BAJA") {
      return;
    } else {
      // The leaving date is passed on even when incomplete, with mask underscores turned into
      // spaces: "12/0_/____" is sent as "12/0 /    ".
      texto = edit->displayText().replace(u'_', u' ');  // half a leaving date
    }
  }
  if (campo == "FECHA_BAJA") {
    if (texto.isEmpty()) persona_.FijarTexto(campo, texto);  // the date erased
    persona_.FijarFechaBaja(texto);
  } else if (campo == "DURACION_CONTRATO") {
    persona_.FijarDuracion(texto);
  } else {
    persona_.FijarTexto(campo, texto);
  }
  // Dates and numbers are left out because their text may legitimately differ from the stored form
  // while being typed.
  if (!EsFecha(campo) && !EsNumero(campo) && persona_.Texto(campo) != texto) {
    // Typed in capitals (or cut to the field's size) as the row holds it.
    const int cursor = edit->cursorPosition();
    // setText would call this method again and move the cursor to the end, hence the flag and the
    // cursor position saved beforehand.
    cargando_ = true;
    edit->setText(persona_.Texto(campo));
    edit->setCursorPosition(cursor);
    cargando_ = false;
  }
  Refrescar(edit);
}

// Refills both combos with names as item text and codes as item data. Clearing loses the
// selection, so a caller must run Refrescar afterwards to select the person's company and post
// again. The earlier flag value is put back, not simply false, so the method also works inside
// another loading step.
void TFormEdConductores::LlenarCombos() {
  const calc::CalcContext& ctx = persona_.Contexto();
  const bool antes = cargando_;
  cargando_ = true;
  for (auto [combo, tabla, campo] : {std::tuple{empresa_, "Empresas", "EMPRESA"}, std::tuple{cargo_, "Cargos", "CARGO"}}) {
    combo->clear();
    for (const auto& [codigo, nombre] : NombresCatalogo(ctx, tabla, campo)) combo->addItem(nombre, codigo);
  }
  cargando_ = antes;
}

// Prepares the window for the controller's current mode. The combos are filled first because
// Refrescar can only select names that are already listed.
void TFormEdConductores::FormShow() {
  setWindowTitle(persona_.Titulo());
  pestanas_->setCurrentIndex(0);
  LlenarCombos();
  const bool empresas = persona_.EmpresaHabilitada();
  empresa_->setEnabled(empresas);
  aux_empresas_->setEnabled(empresas);
  datos_->setEnabled(persona_.DatosHabilitados());
  datos1_->setEnabled(persona_.DatosHabilitados());
  notas_->setReadOnly(!persona_.DatosHabilitados());
  Refrescar();
  // Mode 3 starts on Cancel instead of a data field; it is also the mode in which SalirPermiso
  // gives no warning.
  if (persona_.Modo() == 3) {
    cancelar_->setFocus();
  } else {
    empresa_->setFocus();
  }
}

// Rewrites the controls from the controller, except the one given as origin, whose text and cursor
// belong to the user at that moment. With no origin, everything is rewritten. The flag is set
// throughout, since each setText would otherwise report back through Cambiado, and its former
// value is restored at the end.
void TFormEdConductores::Refrescar(const QObject* origen) {
  const bool antes = cargando_;
  cargando_ = true;
  for (auto& [campo, edit] : edits_) {
    if (edit == origen) continue;
    if (EsFecha(campo)) {
      // A stored text that cannot be read as a date is passed on as an invalid QDate.
      common::PonerFechaEnEdit(edit, common::LeerTextoFecha(persona_.Texto(campo)).value_or(QDate()));
    } else {
      edit->setText(persona_.Texto(campo));
    }
  }
  if (notas_ != origen) notas_->setPlainText(persona_.Texto("OBSERVACIONES"));
  // An unknown or empty name gives -1 from findText, which leaves the combo with nothing selected.
  if (empresa_ != origen) empresa_->setCurrentIndex(empresa_->findText(persona_.Texto("S_EMPRESA")));
  if (cargo_ != origen) cargo_->setCurrentIndex(cargo_->findText(persona_.Texto("S_CARGO")));
  const QString tipo = persona_.Texto("TIPO_CONTRATO");
  // Any text other than "True" or "False" gives -1, meaning no contract type, so an undecided
  // person is not shown as temporary.
  ElegirOpcion(contrato_, tipo == QStringLiteral("True") ? 0 : tipo == QStringLiteral("False") ? 1 : -1);
  const bool temporal = persona_.DuracionVisible();
  duracion_->setVisible(temporal);
  meses_->setVisible(temporal);
  Edit("DURACION_CONTRATO")->setVisible(temporal);
  ElegirOpcion(situacion_, persona_.IndiceSituacion());
  const calc::TEstadoPersonal e = persona_.Calculados();
  // An expiry that could not be calculated has no value and leaves its edit empty.
  const auto fecha = [](const std::optional<QDate>& d) { return d ? common::TextoFecha(*d) : QString(); };
  calculados_["EditCaducaPuntos"]->setText(fecha(e.puntos));
  calculados_["EditCaducaDesTar"]->setText(fecha(e.descarga));
  calculados_["EditCaducaTar"]->setText(fecha(e.tarjeta));
  calculados_["CaducaCap"]->setText(fecha(e.cap));
  calculados_["EditCaducaAdr"]->setText(fecha(e.adr));
  aceptar_->setEnabled(persona_.AceptarHabilitado());
  cargando_ = antes;
  MostrarFoto();
}

// Both tabs show the same photo. Without a path a null pixmap is set, which clears the picture
// left from before.
void TFormEdConductores::MostrarFoto() {
  const QString ruta = persona_.RutaFoto();
  const QPixmap foto = ruta.isEmpty() ? QPixmap() : QPixmap(ruta);
  imagen_->setPixmap(foto);
  imagen1_->setPixmap(foto);
}

// The renewal date, validity and expiry can be edited only while the controller allows the licence
// data. The states are updated on every call, but the message appears only if the caller asks for
// it, the data are incomplete and the mode is not 3.
void TFormEdConductores::SalirPermiso(bool avisar) {
  const bool habilitado = persona_.PermisoHabilitado();
  for (const char* campo : {"FECHA_RENOV", "VALIDEZ", "CADUCA_PER_CON"}) Edit(campo)->setEnabled(habilitado);
  if (avisar && !habilitado && persona_.Modo() != 3) {
    common::MostrarMensaje(QStringLiteral("Atención"),
                           QStringLiteral("Los campos \"Permisos de conducir y Expedición\" no pueden estar vacios"),
                           common::TipoMensaje::Atencion);
  }
}

void TFormEdConductores::CambiarFoto(const QString& fichero) {
  // The file dialog returns an empty name when cancelled, and the present photo then stays.
  if (fichero.isEmpty()) return;
  const QFileInfo info(fichero);
  // Folder and file name are passed separately: "/fotos/ana.jpg" becomes "/fotos" and "ana.jpg".
  persona_.ElegirFoto(info.absolutePath(), info.fileName());
  Refrescar();
}

void TFormEdConductores::AbrirEmpresas() {
  {
    // The inner block limits the auxiliary mode to the time the catalogue window is open. On
    // leaving it, the window, list, table and mode are destroyed in that order, so nothing
    // outlives what it refers to.
    app::shell::TModoTablaAuxiliar auxiliar(*persona_.Contexto().estado);
    calc::TTabla tabla(persona_.Contexto(), calc::TBase::Principal, "Empresas");
    TListaCatalogo lista(persona_.Contexto(), Catalogo(TCatalogo::Empresas), tabla.t());
    TFormCatalogo ventana(lista, persona_.Contexto().estado->RutaConfigIni(), this);
    ventana.ShowModal();
  }
  // Companies may have been added, renamed or removed in that window, so the names are read again
  // before the selection is restored.
  LlenarCombos();
  Refrescar();
  empresa_->setFocus();
}

void TFormEdConductores::AbrirCargos() {
  {
    // Same nesting as in AbrirEmpresas: the mode is entered first and left last, before the combos
    // are read again.
    app::shell::TModoTablaAuxiliar auxiliar(*persona_.Contexto().estado);
    calc::TTabla tabla(persona_.Contexto(), calc::TBase::Principal, "Cargos");
    TListaCatalogo lista(persona_.Contexto(), Catalogo(TCatalogo::Cargos), tabla.t());
    TFormCatalogo ventana(lista, {}, this);
    ventana.ShowModal();
  }
  LlenarCombos();
  Refrescar();
}

// Handles a double click on either photo. The event is consumed even when the data are disabled,
// in which case no file dialog opens.
bool TFormEdConductores::eventFilter(QObject* objeto, QEvent* evento) {
  if ((objeto == imagen_ || objeto == imagen1_) && evento->type() == QEvent::MouseButtonDblClick) {
    if (persona_.DatosHabilitados()) {
      CambiarFoto(QFileDialog::getOpenFileName(this, QStringLiteral("Foto"), persona_.Contexto().estado->RutaImagenes(),
                                               QStringLiteral("Imágenes JPG (*.jpg *.jpeg)")));
    }
    return true;
  }
  return tFormBase::eventFilter(objeto, evento);
}

}  // namespace catalogos::forms
