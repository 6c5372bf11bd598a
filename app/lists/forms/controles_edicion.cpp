/*
 * Fills and reads the code lists and money edits of editor windows. A list keeps the row's code as
 * item data behind an empty first item with code 0, so filling, reading and choosing agree that 0
 * means nothing chosen. Money goes from typed text to a scaled integer in MonedaDeEdit and back
 * through TextoMonedaEdicion; PonerMonedaEnEdit compares the values before it writes.
 */
#include "app/lists/forms/controles_edicion.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/calc/edicion_documento.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace app::lists {

// A refill keeps the choice: the code is read before clear() and chosen again at the end, falling
// back to the empty item when the row is gone. Signals stay blocked throughout, so whatever
// depends on the choice must be refreshed by the caller. `condicion` is joined straight behind the
// table name and needs its own leading space.
void LlenarComboCodigos(QComboBox& combo, const calc::CalcContext& ctx, const char* tabla, const char* campo,
                        bool tasa, const QString& condicion, bool ordenar) {
  const QSignalBlocker bloqueo(&combo);
  const int elegido = CodigoCombo(combo);
  combo.clear();
  combo.addItem(QString(), 0);
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, " + std::string(campo) + " Into Memory BdLista from " + tabla +
                     calc::Ansi(condicion)});
  engine::TEngineQuery& r = q.Abrir();
  std::vector<std::pair<QString, int>> filas;
  for (r.First(); !r.Eof(); r.Next()) {
    const engine::TField& f = r.FieldByName(campo);
    filas.emplace_back(tasa ? app::shell::TextoImporte(app::shell::LeerMonedaCero(f)) : calc::Texto(f), calc::Entero(r.FieldByName("CODIGO")));
  }
  // Pairs sort by text, then by code, comparing character values and not by locale. Rates keep the
  // query's order, because as text a 10 would come before a 4.
  if (ordenar && !tasa) std::stable_sort(filas.begin(), filas.end());
  for (const auto& [texto, codigo] : filas) combo.addItem(texto, codigo);
  ElegirCodigo(combo, elegido);
}

QString TextoDeCodigo(const calc::CalcContext& ctx, const char* tabla, const char* campo, int codigo) {
  if (codigo <= 0) return {};
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select " + std::string(campo) + " Into Memory BdNombre from " + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  return q.q().IsEmpty() ? QString() : calc::Texto(q.Campo(campo));
}

int CodigoCombo(const QComboBox& combo) { return combo.currentIndex() < 0 ? 0 : combo.currentData().toInt(); }

QString TextoCombo(const QComboBox& combo) { return CodigoCombo(combo) > 0 ? combo.currentText() : QString(); }

// Zero, negative and unlisted codes all end on the empty first item.
void ElegirCodigo(QComboBox& combo, int codigo) {
  const int i = codigo > 0 ? combo.findData(codigo) : 0;
  combo.setCurrentIndex(i < 0 ? 0 : i);
}

// While mostrando() is true the text is neither converted nor passed on.
QLineEdit* EditTexto(QWidget* padre, const char* nombre, bool mayusculas, std::function<bool()> mostrando,
                     std::function<void(const QString&)> fijar) {
  auto* edit = new QLineEdit(padre);
  edit->setObjectName(nombre);
  QObject::connect(edit, &QLineEdit::textChanged, edit,
                   [edit, mayusculas, mostrando = std::move(mostrando), fijar = std::move(fijar)](const QString& texto) {
                     if (mostrando()) return;
                     if (mayusculas && texto != texto.toUpper()) {
                       const int cursor = edit->cursorPosition();
                       // Typing "ab" fires textChanged again with "AB"; that inner call reaches
                       // fijar, and the outer one returns without calling it, so the value is set
                       // once. setText sends the cursor to the end, hence the saved position.
                       edit->setText(texto.toUpper());  // comes back here in upper case
                       edit->setCursorPosition(cursor);
                       return;
                     }
                     fijar(texto);
                   });
  return edit;
}

void PrepararEditMoneda(QLineEdit& edit) { common::PrepararEditNumero(&edit, true, false); }

std::optional<engine::TCurrency> MonedaDeEdit(const QLineEdit& edit) {
  const std::optional<double> v = common::NumeroDeEdit(&edit);
  if (!v) return std::nullopt;
  return app::shell::Moneda(*v);
}

QString TextoMonedaEdicion(const std::optional<engine::TCurrency>& valor) {
  if (!valor) return {};
  // The Spanish form of an amount: thousands grouped, two decimals or the
  // four the value needs ("18,40", "1.234,5678").
  const engine::TCurrency v = *valor;
  // The sign comes off first, because / and % would both carry it into their parts.
  const engine::TCurrency abs = v < 0 ? -v : v;
  QString entero = QString::number(abs / engine::kCurrencyScale);
  // Working from the right keeps the remaining positions valid: "1234567" gets its points at 4 and
  // then at 1, giving "1.234.567".
  for (qsizetype i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, '.');
  // Padding keeps the leading zeros of the fraction: a remainder of 500 becomes "0500" and is cut
  // to "05", where a bare "500" would end as "50".
  QString dec = QString::number(abs % engine::kCurrencyScale).rightJustified(4, '0');
  while (dec.size() > 2 && dec.endsWith('0')) dec.chop(1);
  const QString texto = entero + ',' + dec;
  return v < 0 ? '-' + texto : texto;
}

void PonerMonedaEnEdit(QLineEdit& edit, const std::optional<engine::TCurrency>& valor) {
  // Values are compared, not texts, so a half-typed "12,5" that already equals 12,50 is not
  // rewritten under the user's cursor.
  if (MonedaDeEdit(edit) == valor) return;
  edit.setText(TextoMonedaEdicion(valor));
}

namespace {

QLineEdit* CifraImporte(QWidget* padre, const char* nombre) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(nombre);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setAlignment(Qt::AlignRight);
  return e;
}

}  // namespace

void TCifrasImportes::Mostrar(const app::shell::TLineMoney& b) const {
  importe->setText(app::shell::TextoImporte(b.Importe));
  descuento->setText(app::shell::TextoImporte(b.Descuento));
  base->setText(app::shell::TextoImporte(b.BaseImponible));
  impuestos->setText(app::shell::TextoImporte(b.Impuestos));
  total->setText(app::shell::TextoImporte(b.Total));
}

QLineEdit* NuevoEditMoneda(QWidget* padre, QFormLayout& filas, const char* nombre, const QString& titulo) {
  auto* edit = new QLineEdit(padre);
  edit->setObjectName(nombre);
  PrepararEditMoneda(*edit);
  filas.addRow(titulo, edit);
  return edit;
}

// Both lists must exist even when a row layout is given, since they are named here; the layout
// must already hold its list, which is not added separately.
TCifrasImportes AnadirCifrasImportes(QWidget* padre, QFormLayout& f, QComboBox* tipo_descuento,
                                     QComboBox* tipo_impuesto, QLayout* fila_descuento,
                                     QLayout* fila_impuesto) {
  tipo_descuento->setObjectName("CbDescuento");
  tipo_impuesto->setObjectName("CbImpuestos");
  TCifrasImportes c{CifraImporte(padre, "EditImporte"), CifraImporte(padre, "EditDescuento"), CifraImporte(padre, "EditBaseImponible"),
                    CifraImporte(padre, "EditImpuestos"), CifraImporte(padre, "EditTotal")};
  f.addRow("Importe", c.importe);
  if (fila_descuento != nullptr) {
    f.addRow("% Dcto", fila_descuento);
  } else {
    f.addRow("% Dcto", tipo_descuento);
  }
  f.addRow("Descuento", c.descuento);
  f.addRow("Base Imponible", c.base);
  if (fila_impuesto != nullptr) {
    f.addRow("% Aplicado", fila_impuesto);
  } else {
    f.addRow("% Aplicado", tipo_impuesto);
  }
  f.addRow("Impuestos", c.impuestos);
  f.addRow("Total", c.total);
  return c;
}

// Only EErrorAceptar is handled here; other exceptions pass to the caller. A false from `aceptar`
// itself and a refused save look the same to the window.
bool AceptarDesdeVentana(const std::function<bool()>& aceptar) {
  try {
    return aceptar();
  } catch (const calc::EErrorAceptar& e) {
    common::tExcepcion::Procesar(std::make_exception_ptr(std::runtime_error(e.Causa())), QString::fromUtf8(e.what()));
    return false;
  }
}

}  // namespace app::lists
