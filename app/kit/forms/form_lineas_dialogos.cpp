/*
 * Lets the user add, edit or delete one labour or external work line in a modal dialog, and wires
 * such dialogs into an editor's line list. In both dialogs the line object holds the data: an edit
 * runs Leer, which copies the fields into it, then Pintar, which shows its values and amounts
 * again, with pintando_ stopping the loop between them. FormShow must fill the combos before the
 * first Pintar. Saving is left to the line's own Aceptar or Continuar, and the free functions at
 * the end report whether a line changed.
 */
#include "app/kit/forms/form_lineas_dialogos.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/forms/combos_catalogo.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace kit {

namespace {

// The edit is created without a parent; adding it to the form layout hands it to the widget that
// carries the layout.
QLineEdit* Edit(QFormLayout* campos, const char* nombre, const char* etiqueta, bool soloLectura = false) {
  auto* e = new QLineEdit;
  e->setObjectName(nombre);
  e->setReadOnly(soloLectura);
  campos->addRow(QString::fromUtf8(etiqueta), e);
  return e;
}

QComboBox* Combo(QFormLayout* campos, const char* nombre, const char* etiqueta) {
  auto* c = new QComboBox;
  c->setObjectName(nombre);
  campos->addRow(QString::fromUtf8(etiqueta), c);
  return c;
}

// When NumeroDeEdit yields no value the field counts as 0, so the line does not keep its previous
// number.
double Numero(const QLineEdit* e) { return common::NumeroDeEdit(e).value_or(0); }
QString Cifra(double valor) { return common::FormatearImporte(valor); }
QString CifraMoneda(app::shell::TCurrency valor) { return common::FormatearImporte(app::shell::Real(valor)); }
// A combo with nothing selected has no current data, which converts to 0, the same code as the
// blank entry.
int Codigo(const QComboBox* c) { return c->currentData().toInt(); }

}  // namespace

// ---- Labour -------------------------------------------------------------------------

TFormEdHorasRep::TFormEdHorasRep(const calc::CalcContext& ctx, IDocumentoLineas& documento,
                                 const TDescripcionLineas& desc, int modo, int linea, TOperarios operarios,
                                 QWidget* owner)
    : tFormBase(owner),
      ctx_(ctx),
      modo_(modo),
      linea_(std::make_unique<TLineaManoObra>(ctx, documento, desc, modo, linea)),
      operarios_(std::move(operarios)) {
  setObjectName("TFormEdHorasRep");
  setWindowTitle("Editar Horas Reparación");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget;
  // FormShow finds the panel by this name to disable it in delete mode, so the two strings must
  // stay equal.
  datos->setObjectName("PanelDatos");
  auto* campos = new QFormLayout(datos);
  raiz->addWidget(datos);
  operario_ = Combo(campos, "CbOperario", "Operario");
  fecha_ = Edit(campos, "EditFecha", "Fecha");
  common::PrepararEditFecha(fecha_, true);
  horas_ = Edit(campos, "EditHoras", "Horas");
  precio_ = Edit(campos, "EditPrecio", "Precio");
  importe_ = Edit(campos, "EditImporte", "Importe");
  for (QLineEdit* e : {horas_, precio_, importe_}) common::PrepararEditNumero(e, true, false);
  descuento_ = Combo(campos, "CbDescuento", "% Dcto");
  dto_ = Edit(campos, "EditDescuento", "Descuento", true);
  base_ = Edit(campos, "EditBaseImponible", "Base Imponible", true);
  impuestos_ = Combo(campos, "CbImpuestos", "% Impuestos");
  imp_ = Edit(campos, "EditImpuestos", "Impuestos", true);
  total_ = Edit(campos, "EditImporteTotal", "Total", true);
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("DbmObservaciones");
  campos->addRow("Notas", notas_);
  const app::lists::TBotonesPie pie = app::lists::CrearBotonesDialogo(
      *this, *raiz,
      {"BtnContinuar", "C&ontinuar", "Aceptar los datos y abrir nuevo dialogo para continuar",
       app::lists::TLugarBoton::Derecha});
  aceptar_ = pie.aceptar;
  cancelar_ = pie.cancelar;
  continuar_ = pie.otro;

  // The guard matters for the notes: textChanged also fires when Pintar sets the text, and without
  // it Pintar would call itself through Leer. The textEdited and activated signals come from the
  // user alone.
  auto cambio = [this] {
    if (pintando_) return;
    Leer();
    Pintar();
  };
  for (QLineEdit* e : {fecha_, importe_}) connect(e, &QLineEdit::textEdited, this, cambio);
  // Hours and price are handled twice: while typing they just refresh the amounts, and on Enter or
  // loss of focus SalirHorasPrecio also gets its turn. Leer has to come before it so that it works
  // on the text now in the fields.
  for (QLineEdit* e : {horas_, precio_}) {
    connect(e, &QLineEdit::textEdited, this, cambio);
    connect(e, &QLineEdit::editingFinished, this, [this] {
      Leer();
      linea_->SalirHorasPrecio();
      Pintar();
    });
  }
  connect(notas_, &QPlainTextEdit::textChanged, this, cambio);
  // Leer comes first so that the Pintar at the end does not overwrite what was typed in the other
  // fields. The operator is passed to the line separately, because Leer leaves it out; the blank
  // entry has code 0 and takes the operator off.
  connect(operario_, qOverload<int>(&QComboBox::activated), this, [this] {
    Leer();
    if (Codigo(operario_) > 0) {
      linea_->ElegirOperario(Codigo(operario_));
    } else {
      linea_->QuitarOperario();
    }
    Pintar();
  });
  for (QComboBox* c : {descuento_, impuestos_}) connect(c, qOverload<int>(&QComboBox::activated), this, cambio);
  connect(aceptar_, &QPushButton::clicked, this, [this] { Guardar(false); });
  connect(continuar_, &QPushButton::clicked, this, [this] { Guardar(true); });
}

TFormEdHorasRep::~TFormEdHorasRep() = default;

void TFormEdHorasRep::FormShow() {
  // Emptied first, since the dialog may be shown more than once and the operators would otherwise
  // be listed twice. The blank entry with code 0 stands for no operator, and it is the sole entry
  // when no operator source was given.
  operario_->clear();
  operario_->addItem(QString(), 0);
  if (operarios_) {
    for (const auto& [codigo, nombre] : operarios_()) operario_->addItem(nombre, codigo);
  }
  LlenarComboCatalogo(*descuento_, ctx_, "Descuentos", "DESCUENTO");
  LlenarComboCatalogo(*impuestos_, ctx_, "Impuestos", "IMPUESTOS");
  linea_->Mostrar();
  setWindowTitle(linea_->Titulo());
  // In delete mode the data can be looked at but not changed.
  findChild<QWidget*>("PanelDatos")->setEnabled(modo_ != 3);
  continuar_->setEnabled(modo_ == 1);
  Pintar();
  // The operator combo sits in the disabled panel in delete mode and could not take the focus, so
  // Cancel gets it.
  if (modo_ == 3) {
    cancelar_->setFocus();
  } else {
    operario_->setFocus();
  }
}

// Shows the line in the controls. It is called after each edit, so it must leave alone whatever
// the user is typing in.
void TFormEdHorasRep::Pintar() {
  pintando_ = true;
  TLineaManoObra& l = *linea_;
  // The line may name an operator that the list does not offer. It is then added with the name
  // kept in the line: operator 12 missing from the combo becomes a new entry with code 12, which
  // the next statement can select. Code 0 is the blank entry and needs no adding.
  if (operario_->findData(l.Operario) < 0 && l.Operario > 0) operario_->addItem(l.SOperario, l.Operario);
  ElegirEnCombo(*operario_, l.Operario);
  // A field with the focus is skipped here and below. Rewriting it on each keystroke would replace
  // a half-typed date or number and move the cursor.
  if (!fecha_->hasFocus()) common::PonerFechaEnEdit(fecha_, l.Fecha);
  if (!horas_->hasFocus()) horas_->setText(Cifra(l.Horas));
  if (!precio_->hasFocus()) precio_->setText(Cifra(l.Precio));
  if (!importe_->hasFocus()) importe_->setText(Cifra(l.Importe));
  ElegirEnCombo(*descuento_, l.TipoDescuento);
  ElegirEnCombo(*impuestos_, l.TipoImpuesto);
  // The amounts come from the line and not from the fields, so they reflect the values that Leer
  // has just stored. Their edits are read-only and can be rewritten without a focus check.
  const app::shell::TLineMoney m = l.Importes();
  dto_->setText(CifraMoneda(m.Descuento));
  base_->setText(CifraMoneda(m.BaseImponible));
  imp_->setText(CifraMoneda(m.Impuestos));
  total_->setText(CifraMoneda(m.Total));
  // Setting the text moves the cursor to the start and drops the undo history, so it is done only
  // on a difference. While the user types, Leer has already made both sides equal.
  if (notas_->toPlainText() != l.Notas) notas_->setPlainText(l.Notas);
  // A deletion does not depend on the data being complete, so Accept stays enabled in mode 3.
  // Continue exists for adding alone and needs an acceptable line.
  aceptar_->setEnabled(modo_ == 3 || l.AceptarHabilitado());
  continuar_->setEnabled(modo_ == 1 && l.AceptarHabilitado());
  pintando_ = false;
}

// The counterpart of Pintar: a field shown there but forgotten here would jump back to its old
// value at the next repaint. The operator is missing on purpose, as it goes through ElegirOperario
// or QuitarOperario.
void TFormEdHorasRep::Leer() {
  TLineaManoObra& l = *linea_;
  l.Fecha = common::FechaDeEdit(fecha_);
  l.Horas = Numero(horas_);
  l.Precio = Numero(precio_);
  l.Importe = Numero(importe_);
  l.TipoDescuento = Codigo(descuento_);
  l.TipoImpuesto = Codigo(impuestos_);
  l.Notas = notas_->toPlainText();
}

// In delete mode the fields are not read back, so the line keeps the values it was loaded with.
// When the line refuses, the dialog stays open with the data as entered.
void TFormEdHorasRep::Guardar(bool continuar) {
  if (modo_ != 3) Leer();
  if (continuar) {
    // The dialog stays open for another line, so accept() is not reached; cambio_ remembers that
    // something was saved. Pintar then shows what the line object holds after Continuar.
    if (linea_->Continuar()) {
      cambio_ = true;
      Pintar();
      operario_->setFocus();
    }
    return;
  }
  if (linea_->Aceptar()) {
    cambio_ = true;
    accept();
  }
}

// ---- External work ------------------------------------------------------------------

TFormEdTrabExt::TFormEdTrabExt(const calc::CalcContext& ctx, IDocumentoLineas& documento,
                               const TDescripcionLineas& desc, int modo, int linea, QWidget* owner)
    : tFormBase(owner),
      ctx_(ctx),
      modo_(modo),
      linea_(std::make_unique<TLineaTrabajoExterno>(ctx, documento, desc, modo, linea)) {
  setObjectName("TFormEdTrabExt");
  setWindowTitle("Editar Reparación Externa");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget;
  // As in the labour dialog, FormShow looks the panel up by this name.
  datos->setObjectName("PanelDatos");
  auto* columnas = new QVBoxLayout(datos);
  raiz->addWidget(datos);
  auto* arriba = new QFormLayout;
  columnas->addLayout(arriba);
  taller_ = Combo(arriba, "CbTaller", "Taller");
  trabajo_ = new QPlainTextEdit;
  trabajo_->setObjectName("DbmTrabajoExterno");
  arriba->addRow("Trabajo", trabajo_);
  auto* bloques = new QHBoxLayout;
  columnas->addLayout(bloques);
  auto* mob = new QGroupBox(" Mano de Obra ");
  auto* cmob = new QFormLayout(mob);
  fecha_ini_ = Edit(cmob, "EditFechaIni", "Fecha Entrada");
  fecha_fin_ = Edit(cmob, "EditFechaFin", "Fecha Salida");
  for (QLineEdit* e : {fecha_ini_, fecha_fin_}) common::PrepararEditFecha(e, true);
  horas_ = Edit(cmob, "EditHorasTrabajo", "Horas trabajo");
  precio_ = Edit(cmob, "EditPrecio", "Precio Hora");
  importe_mob_ = Edit(cmob, "EditImporte", "Importe");
  dto_mob_ = Combo(cmob, "CbDesctoMob", "% Descuento");
  imp_mob_ = Combo(cmob, "CbImpuestos", "% Impuestos");
  total_mob_ = Edit(cmob, "EditTotalMob", "Total", true);
  auto* mat = new QGroupBox(" Materiales ");
  auto* cmat = new QFormLayout(mat);
  importe_mat_ = Edit(cmat, "EditImporteMat", "Importe");
  dto_mat_ = Combo(cmat, "CbDesctoMat", "% Dcto");
  imp_mat_ = Combo(cmat, "CbImpuestosMat", "% Impstos");
  total_mat_ = Edit(cmat, "EditTotalMat", "Total", true);
  for (QLineEdit* e : {horas_, precio_, importe_mob_, importe_mat_}) common::PrepararEditNumero(e, true, false);
  bloques->addWidget(mob);
  bloques->addWidget(mat);
  // Added to the upper form last, so it stands below the workshop and the work text although the
  // two blocks are built before it.
  total_ = Edit(arriba, "EditTotal", "Total Reparación", true);
  const app::lists::TBotonesDialogo pie = app::lists::CrearBotonesDialogo(*this, *raiz, false);
  aceptar_ = pie.aceptar;
  cancelar_ = pie.cancelar;

  // The guard is needed for the work text, whose textChanged also fires when Pintar fills it.
  auto cambio = [this] {
    if (pintando_) return;
    Leer();
    Pintar();
  };
  for (QLineEdit* e : {fecha_ini_, fecha_fin_, horas_, precio_, importe_mob_, importe_mat_}) {
    connect(e, &QLineEdit::textEdited, this, cambio);
  }
  connect(trabajo_, &QPlainTextEdit::textChanged, this, cambio);
  // When the line does not accept the exit date the focus goes back to the field. Leer runs first
  // so that the check sees the date just typed; delete mode skips the check.
  connect(fecha_fin_, &QLineEdit::editingFinished, this, [this] {
    if (modo_ == 3) return;
    Leer();
    if (!linea_->SalirFechaFin()) fecha_fin_->setFocus();
  });
  for (QComboBox* c : {dto_mob_, imp_mob_, dto_mat_, imp_mat_}) {
    connect(c, qOverload<int>(&QComboBox::activated), this, cambio);
  }
  // The workshop is not part of Leer, so its code is handed over here, after the other fields have
  // been stored and before they are painted again.
  connect(taller_, qOverload<int>(&QComboBox::activated), this, [this] {
    Leer();
    linea_->ElegirTaller(Codigo(taller_));
    Pintar();
  });
  // The dialog closes if the line was accepted and otherwise stays open. There is no Continue
  // here, so an accepted dialog is the one sign of a change.
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    if (modo_ != 3) Leer();
    if (linea_->Aceptar()) accept();
  });
}

TFormEdTrabExt::~TFormEdTrabExt() = default;

void TFormEdTrabExt::FormShow() {
  // The combos come before Pintar, which selects among their entries. Labour and materials have
  // separate combos filled from the same two catalogues.
  LlenarComboCatalogo(*taller_, ctx_, "Talleres", "TALLER");
  for (QComboBox* c : {dto_mob_, dto_mat_}) LlenarComboCatalogo(*c, ctx_, "Descuentos", "DESCUENTO");
  for (QComboBox* c : {imp_mob_, imp_mat_}) LlenarComboCatalogo(*c, ctx_, "Impuestos", "IMPUESTOS");
  linea_->Mostrar();
  setWindowTitle(linea_->Titulo());
  findChild<QWidget*>("PanelDatos")->setEnabled(modo_ != 3);
  Pintar();
  if (modo_ == 3) cancelar_->setFocus();
}

// Follows the rules of the labour dialog: focused fields are left alone, and the work text is
// replaced only when it differs, which keeps the cursor in place while typing.
void TFormEdTrabExt::Pintar() {
  pintando_ = true;
  TLineaTrabajoExterno& l = *linea_;
  ElegirEnCombo(*taller_, l.Taller);
  if (!fecha_ini_->hasFocus()) common::PonerFechaEnEdit(fecha_ini_, l.FechaIni);
  if (!fecha_fin_->hasFocus()) common::PonerFechaEnEdit(fecha_fin_, l.FechaFin);
  if (trabajo_->toPlainText() != l.Trabajo) trabajo_->setPlainText(l.Trabajo);
  if (!horas_->hasFocus()) horas_->setText(Cifra(l.HorasTaller));
  if (!precio_->hasFocus()) precio_->setText(Cifra(l.PrecioHora));
  if (!importe_mob_->hasFocus()) importe_mob_->setText(Cifra(l.ImporteMob));
  if (!importe_mat_->hasFocus()) importe_mat_->setText(Cifra(l.ImporteMat));
  ElegirEnCombo(*dto_mob_, l.TipoDesctoMob);
  ElegirEnCombo(*imp_mob_, l.TipoImpuMob);
  ElegirEnCombo(*dto_mat_, l.TipoDesctoMat);
  ElegirEnCombo(*imp_mat_, l.TipoImpuMat);
  // The two block totals and the overall total are taken from a single calculation, so they belong
  // to the same state of the line.
  const TImportesTrabajoExterno m = l.Importes();
  total_mob_->setText(CifraMoneda(m.Mob.Total));
  total_mat_->setText(CifraMoneda(m.Mat.Total));
  total_->setText(CifraMoneda(m.Total));
  aceptar_->setEnabled(modo_ == 3 || l.AceptarHabilitado());
  pintando_ = false;
}

// Copies the fields into the line, except the workshop, which ElegirTaller sets. A new field has
// to be added both here and in Pintar.
void TFormEdTrabExt::Leer() {
  TLineaTrabajoExterno& l = *linea_;
  l.FechaIni = common::FechaDeEdit(fecha_ini_);
  l.FechaFin = common::FechaDeEdit(fecha_fin_);
  l.Trabajo = trabajo_->toPlainText();
  l.HorasTaller = Numero(horas_);
  l.PrecioHora = Numero(precio_);
  l.ImporteMob = Numero(importe_mob_);
  l.ImporteMat = Numero(importe_mat_);
  l.TipoDesctoMob = Codigo(dto_mob_);
  l.TipoImpuMob = Codigo(imp_mob_);
  l.TipoDesctoMat = Codigo(dto_mat_);
  l.TipoImpuMat = Codigo(imp_mat_);
}

TFormLineas* CrearListaEditor(const calc::CalcContext& ctx, IDocumentoLineas& documento,
                              const TDescripcionLineas& desc, const char* ventana, QString rutaIni,
                              std::function<void()> trasDialogo, TDialogoEnLista dialogo,
                              std::vector<TFormLineas::TBotonLista> extras, QWidget* owner) {
  return CrearListaEditor(
      ctx, ventana,
      [&ctx, &documento, &desc, rutaIni](app::lists::TPageState& estado) {
        return std::make_unique<TListaLineas>(ctx, documento, desc, estado, rutaIni);
      },
      std::move(trasDialogo), std::move(dialogo), std::move(extras), owner);
}

TFormLineas* CrearListaEditor(const calc::CalcContext& ctx, const char* ventana, TFormLineas::TCrearLista crear,
                              std::function<void()> trasDialogo, TDialogoEnLista dialogo,
                              std::vector<TFormLineas::TBotonLista> extras, QWidget* owner) {
  auto* lista =
      new TFormLineas(ctx, ventana, std::move(crear), true, {}, std::move(trasDialogo), std::move(extras), owner);
  // The dialog function needs the window's address, so it is set after construction instead of
  // being passed in. The raw pointer is good for as long as the function is kept, because the
  // window itself stores it. dialogo must be callable: the wrapper is not empty even if dialogo
  // is, so the check in Abrir would not notice.
  lista->FijarDialogo([dialogo = std::move(dialogo), lista](int modo, int linea) { return dialogo(modo, linea, lista); });
  return lista;
}

bool EditarManoObra(const calc::CalcContext& ctx, IDocumentoLineas& documento, const TDescripcionLineas& desc,
                    int modo, int linea, TOperarios operarios, const QString& titulo, QWidget* owner) {
  return EditarManoObra(ctx, documento, desc, modo, linea, std::move(operarios), nullptr, titulo, owner);
}

bool EditarManoObra(const calc::CalcContext& ctx, IDocumentoLineas& documento, const TDescripcionLineas& desc,
                    int modo, int linea, TOperarios operarios, const char* nombre, const QString& titulo,
                    QWidget* owner) {
  // The dialog lives on the stack for one modal run, so the document and the description must stay
  // valid until the call returns.
  TFormEdHorasRep dialogo(ctx, documento, desc, modo, linea, std::move(operarios), owner);
  if (nombre != nullptr) dialogo.setObjectName(nombre);
  if (!titulo.isEmpty()) dialogo.setWindowTitle(titulo);
  // Lines saved with Continue count even if the dialog is then cancelled: two lines added that way
  // and a Cancel still give true, so the list is read again.
  return dialogo.ShowModal() == QDialog::Accepted || dialogo.Cambio();
}

bool EditarTrabajoExterno(const calc::CalcContext& ctx, IDocumentoLineas& documento, const TDescripcionLineas& desc,
                          int modo, int linea, QWidget* owner) {
  return EditarTrabajoExterno(ctx, documento, desc, modo, linea, nullptr, QString(), owner);
}

bool EditarTrabajoExterno(const calc::CalcContext& ctx, IDocumentoLineas& documento, const TDescripcionLineas& desc,
                          int modo, int linea, const char* nombre, const QString& titulo, QWidget* owner) {
  TFormEdTrabExt dialogo(ctx, documento, desc, modo, linea, owner);
  if (nombre != nullptr) dialogo.setObjectName(nombre);
  if (!titulo.isEmpty()) dialogo.setWindowTitle(titulo);
  // False means that the dialog closed without the line being accepted, and the list is then not
  // read again.
  return dialogo.ShowModal() == QDialog::Accepted;
}

}  // namespace kit
