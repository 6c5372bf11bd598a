/*
 * Turns a list of criteria into a form whose widgets write straight through the caller's pointers
 * as the user edits, so there is no step that copies values back on Aceptar. Traffic the other way
 * goes through Mostrar, which redraws one row from its value and then reapplies the rules between
 * rows: lists that lock each other and texts that depend on another text. The constructor only
 * builds widgets and connections; FormShow loads the lists and first values.
 */
#include "app/warehouse/forms/form_criterios_almacen.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/warehouse/filtro_stock.h"
#include "app/warehouse/forms/controles_almacen.h"
#include "app/warehouse/forms/form_arti_rep.h"
#include "common/controles_fecha.h"

namespace warehouse {

// One criterion with its widgets. Only those its type uses are set: combo for Lista, edit for
// Articulo, Fecha and Texto, radios for SiNo and Opcion, which have no quitar. The criterion is a
// copy, but its codigo, fecha and texto still point at the caller's values, which must outlive the
// dialog.
struct TFormCriteriosAlmacen::TFila {
  TCriterioAlmacen c;
  QComboBox* combo = nullptr;
  QLineEdit* edit = nullptr;
  QButtonGroup* radios = nullptr;
  QToolButton* quitar = nullptr;
};

TFormCriteriosAlmacen::TFormCriteriosAlmacen(const calc::CalcContext& ctx, QString titulo,
                                             std::vector<TCriterioAlmacen> criterios, std::function<void()> guardar,
                                             QWidget* owner, bool repetir)
    : common::tFormBase(owner),
      ctx_(ctx),
      criterios_(std::move(criterios)),
      guardar_(std::move(guardar)),
      repetir_(repetir) {
  setObjectName("TFormCriteriosAlmacen");
  setWindowTitle(titulo);
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName("PnlDatos");
  auto* f = new QFormLayout(datos);
  for (const TCriterioAlmacen& c : criterios_) {
    // Each row is allocated on its own because the handlers below capture its address, which must
    // hold while the vector grows.
    filas_.push_back(std::make_unique<TFila>(TFila{c}));
    TFila* fila = filas_.back().get();
    auto* h = new QHBoxLayout;
    using T = TCriterioAlmacen::TTipo;
    if (c.tipo == T::SiNo || c.tipo == T::Opcion) {
      auto* caja = new QGroupBox(c.etiqueta, datos);
      caja->setObjectName(c.control);
      auto* capa = new QHBoxLayout(caja);
      fila->radios = new QButtonGroup(caja);
      const QStringList items = c.tipo == T::SiNo ? QStringList{"SI", "NO", "TODOS"} : c.opciones;
      for (int id = 0; id < items.size(); ++id) {
        auto* r = new QRadioButton(items[id], caja);
        fila->radios->addButton(r, id);
        capa->addWidget(r);
      }
      // idClicked comes from user clicks, not from setChecked, so Mostrar can check a button
      // without writing to the filter. The id is the item's position: for SiNo, 0 stores "SI", 1
      // "NO" and 2 an empty text.
      connect(fila->radios, &QButtonGroup::idClicked, this, [fila](int id) {
        if (fila->c.tipo == T::Opcion) {
          *fila->c.codigo = id;
        } else {
          *fila->c.texto = id == 0 ? "SI" : id == 1 ? "NO" : QString();
        }
      });
      f->addRow(caja);
      continue;
    }
    if (c.tipo == T::Lista) {
      fila->combo = new QComboBox(datos);
      fila->combo->setObjectName(c.control);
      h->addWidget(fila->combo, 1);
      // activated, unlike currentIndexChanged, is not raised when code fills the list or selects a
      // row, so loading cannot overwrite the caller's code.
      connect(fila->combo, &QComboBox::activated, this, [this, fila] {
        *fila->c.codigo = CodigoCombo(*fila->combo);
        Mostrar(*fila);
      });
    } else {
      fila->edit = new QLineEdit(datos);
      fila->edit->setObjectName(c.control);
      h->addWidget(fila->edit, 1);
      if (c.tipo == T::Articulo) {
        fila->edit->setReadOnly(true);
        fila->edit->setToolTip("Pulse ENTER para ver Stock");
        auto* elegir = new QToolButton(datos);
        elegir->setObjectName("BtnEditRepuesto");
        elegir->setText("...");
        h->addWidget(elegir);
        connect(elegir, &QToolButton::clicked, this, [this, fila] { ElegirArticulo(fila->c.control); });
        connect(fila->edit, &QLineEdit::returnPressed, this, [this, fila] { ElegirArticulo(fila->c.control); });
      } else if (c.tipo == T::Fecha) {
        common::PrepararEditFecha(fila->edit, true);
        // textChanged also fires on setText and clear, so Mostrar passes through here as well. The
        // handler uses quitar, which is created only further down: nothing may change the text
        // before that.
        connect(fila->edit, &QLineEdit::textChanged, this, [this, fila] {
          // A date counts once complete; a partial or blank one is none.
          *fila->c.fecha = common::FechaDeEdit(fila->edit);
          fila->quitar->setEnabled(fila->c.fecha->isValid());
        });
      } else {
        // With no length given, 32767 is QLineEdit's own default limit; the returns' "Albarán"
        // criterion, for one, passes 12.
        fila->edit->setMaxLength(c.largo > 0 ? c.largo : 32767);
        connect(fila->edit, &QLineEdit::textChanged, this, [this, fila](const QString& texto) {
          *fila->c.texto = texto;
          fila->quitar->setEnabled(!texto.isEmpty());
          // This may clear a dependent edit, whose own textChanged then runs this handler for that
          // row. The nesting ends because only edits with text are cleared.
          AplicarRequisitos();
        });
      }
    }
    fila->quitar = new QToolButton(datos);
    fila->quitar->setObjectName(c.boton);
    fila->quitar->setText("X");
    if (c.pista != nullptr) fila->quitar->setToolTip(QString::fromUtf8(c.pista));
    h->addWidget(fila->quitar);
    connect(fila->quitar, &QToolButton::clicked, this, [this, fila] {
      if (fila->c.codigo) *fila->c.codigo = 0;
      if (fila->c.fecha) *fila->c.fecha = {};
      if (fila->c.texto) fila->c.texto->clear();
      Mostrar(*fila);
    });
    f->addRow(c.etiqueta, h);
  }
  raiz->addWidget(datos);
  auto* botones = new QHBoxLayout;
  aceptar_ = new QPushButton("&Aceptar", this);
  aceptar_->setObjectName("BtnAceptar");
  aceptar_->setToolTip("Aceptar los datos y cerrar el diálogo");
  aceptar_->setDefault(true);
  auto* cancelar = new QPushButton("&Cancelar", this);
  cancelar->setObjectName("BtnCancelar");
  cancelar->setToolTip("Rechazar los datos y cerrar el diálogo");
  botones->addStretch(1);
  botones->addWidget(aceptar_);
  if (repetir_) {
    auto* limpiar = new QPushButton("&Limpiar", this);
    limpiar->setObjectName("BtnLimpiar");
    botones->addWidget(limpiar);
    connect(limpiar, &QPushButton::clicked, this, &TFormCriteriosAlmacen::Limpiar);
  }
  botones->addWidget(cancelar);
  raiz->addLayout(botones);
  connect(aceptar_, &QPushButton::clicked, this, &TFormCriteriosAlmacen::Aceptar);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFormCriteriosAlmacen::~TFormCriteriosAlmacen() = default;

// Lowers the shared DialogoAceptado flag, which Aceptar raises, and loads each list before Mostrar
// selects its code. With Familia_Repu off, the family list is left unfilled and disabled.
void TFormCriteriosAlmacen::FormShow() {
  ctx_.estado->DialogoAceptado = false;
  for (const auto& fila : filas_) {
    if (fila->combo != nullptr) {
      const bool usada = !fila->c.familia || ctx_.Config().Familia_Repu;
      if (usada) LlenarComboCodigos(*fila->combo, ctx_, fila->c.tabla, fila->c.campo);
      fila->combo->setEnabled(usada);
    }
    Mostrar(*fila);
  }
  AplicarRequisitos();
}

void TFormCriteriosAlmacen::Mostrar(TFila& fila) {
  using T = TCriterioAlmacen::TTipo;
  switch (fila.c.tipo) {
    case T::Lista:
      ElegirCodigo(*fila.combo, *fila.c.codigo);
      // A list that is disabled keeps its remove button off even when it holds a code.
      fila.quitar->setEnabled(*fila.c.codigo > 0 && fila.combo->isEnabled());
      break;
    case T::Articulo:
      fila.edit->setText(TextoDeCodigo(ctx_, "StockRep", "ARTICULO", *fila.c.codigo));
      fila.quitar->setEnabled(*fila.c.codigo > 0);
      break;
    case T::Fecha:
      // A complete date that already matches is left as typed. An invalid one is always rewritten:
      // a half-typed date reads as none and so equals the empty value, and without the second test
      // Limpiar would leave the partial text in the edit.
      if (common::FechaDeEdit(fila.edit) != *fila.c.fecha || !fila.c.fecha->isValid()) {
        common::PonerFechaEnEdit(fila.edit, *fila.c.fecha);
      }
      fila.quitar->setEnabled(fila.c.fecha->isValid());
      break;
    case T::Texto:
      fila.edit->setText(*fila.c.texto);
      fila.quitar->setEnabled(!fila.c.texto->isEmpty());
      break;
    case T::SiNo:
      fila.radios->button(*fila.c.texto == "SI" ? 0 : *fila.c.texto == "NO" ? 1 : 2)->setChecked(true);
      break;
    case T::Opcion:
      // No item chosen shows none checked.
      fila.radios->setExclusive(false);
      for (QAbstractButton* b : fila.radios->buttons()) b->setChecked(fila.radios->id(b) == *fila.c.codigo);
      fila.radios->setExclusive(true);
      break;
  }
  AplicarExclusiones();
}

// Locks the list named by excluye while this row has a code: with 7 chosen here, the other combo
// and its remove button are disabled; back at 0, the combo is enabled again. The locked list's
// code is not changed. Names are compared as string_view, by their characters and not by pointer.
void TFormCriteriosAlmacen::AplicarExclusiones() {
  for (const auto& fila : filas_) {
    if (fila->c.excluye == nullptr || fila->combo == nullptr) continue;
    for (const auto& otra : filas_) {
      if (otra->combo == nullptr || std::string_view(otra->c.control) != fila->c.excluye) continue;
      const bool libre = *fila->c.codigo == 0;
      otra->combo->setEnabled(libre);
      otra->quitar->setEnabled(libre && *otra->c.codigo > 0);
    }
  }
  AplicarRequisitos();
}

// Enables each dependent text only while the text it needs is present. A stored value can also be
// dropped on opening: if the shelf is empty and the row holds "3", Mostrar puts "3" in the edit,
// this clears it, and the caller's value becomes empty.
void TFormCriteriosAlmacen::AplicarRequisitos() {
  for (const auto& fila : filas_) {
    if (fila->c.requiere == nullptr || fila->edit == nullptr) continue;
    for (const auto& otra : filas_) {
      if (otra->c.texto == nullptr || std::string_view(otra->c.control) != fila->c.requiere) continue;
      const bool activo = !otra->c.texto->isEmpty();
      // The clear must come before the button is set below: its textChanged empties the caller's
      // text, which that line then reads.
      if (!activo && !fila->edit->text().isEmpty()) fila->edit->clear();
      fila->edit->setEnabled(activo);
      fila->quitar->setEnabled(activo && !fila->c.texto->isEmpty());
    }
  }
}

// The family code that limits the article picker; 0 when families are off, whatever the criterion
// holds, or when no criterion is marked as family.
int TFormCriteriosAlmacen::FamiliaElegida() const {
  if (!ctx_.Config().Familia_Repu) return 0;
  for (const auto& fila : filas_) {
    if (fila->c.familia && fila->c.codigo) return *fila->c.codigo;
  }
  return 0;
}

void TFormCriteriosAlmacen::ElegirArticulo(const char* control) {
  for (const auto& fila : filas_) {
    if (fila->c.tipo != TCriterioAlmacen::TTipo::Articulo || std::string_view(fila->c.control) != control) continue;
    const int codigo = ElegirArticuloAlmacen(ctx_, FiltroArticulos(FamiliaElegida()), this);
    // The picker returns 0 when nothing was chosen, so cancelling it keeps the article already
    // set.
    if (codigo > 0) *fila->c.codigo = codigo;
    Mostrar(*fila);
  }
}

// The save runs first, with the window still open and DialogoAceptado not yet raised by this
// click. With repetir the dialog stays, so the save may run many times.
void TFormCriteriosAlmacen::Aceptar() {
  if (guardar_) guardar_();
  ctx_.estado->DialogoAceptado = true;
  if (!repetir_) accept();
}

void TFormCriteriosAlmacen::Limpiar() {
  for (const auto& fila : filas_) {
    // An option needs -1 because 0 is its first item: clearing "Estado" to 0 would filter by
    // kEstadoPendiente.
    if (fila->c.codigo) *fila->c.codigo = fila->c.tipo == TCriterioAlmacen::TTipo::Opcion ? -1 : 0;
    if (fila->c.fecha) *fila->c.fecha = {};
    if (fila->c.texto) fila->c.texto->clear();
    Mostrar(*fila);
  }
}

// With repetir, Aceptar never calls accept(), so the result is false even after reports were run.
// The dialog is modal, so criteria and save may refer to the caller's local variables.
bool MostrarCriterios(const char* nombre, const calc::CalcContext& ctx, QString titulo,
                      std::vector<TCriterioAlmacen> criterios, std::function<void()> guardar, QWidget* owner,
                      bool repetir) {
  auto dialogo = common::CrearFormulario<TFormCriteriosAlmacen>(ctx, std::move(titulo), std::move(criterios),
                                                                std::move(guardar), owner, repetir);
  if (nombre != nullptr) dialogo->setObjectName(nombre);
  return dialogo->ShowModal() == QDialog::Accepted;
}

}  // namespace warehouse
