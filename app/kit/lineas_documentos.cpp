/*
 * Copies the rows of one filtered walk into a map keyed by unit and document, then answers the
 * report's row calls from those copies. Setting the documents drops whatever an earlier run kept,
 * and the first document served starts the read unless LeerJuntas has already done it for several
 * tables at once. Serving a document points filas_ at its vector in the map and puts fila_ at its
 * first row; Value and Text take the field's definition from the table but its value from the
 * copied record. When servings are counted, moving on from a document may also erase its rows.
 */
#include "app/kit/lineas_documentos.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "app/lists/texto_filtro.h"
#include "platform/binding/ansi_text.h"
#include "platform/binding/dataset_rows.h"

namespace kit {

namespace {

// An integral value as a unit or a document code.
std::optional<std::int64_t> Entero(const engine::TValue& v) {
  switch (v.GetKind()) {
    case engine::TValue::Kind::Integer:
      return v.Integer();
    case engine::TValue::Kind::Float:
      // A float is a code only when it is whole: 12.0 gives 12, while 12.5 gives nothing and
      // Recoger then skips the row.
      if (v.Float() != std::floor(v.Float())) return std::nullopt;
      return static_cast<std::int64_t>(v.Float());
    case engine::TValue::Kind::Null:
    case engine::TValue::Kind::Boolean:
    case engine::TValue::Kind::String:
      break;
  }
  return std::nullopt;
}

// Whether `a` goes before `b` in a field's order (OrdenarFilas).
bool Antes(const engine::TValue& a, const engine::TValue& b) {
  using K = engine::TValue::Kind;
  // Two nulls count as equal, since neither goes before the other; std::stable_sort needs that
  // consistency from its comparison.
  if (a.IsNull() || b.IsNull()) return a.IsNull() && !b.IsNull();
  if (a.GetKind() == K::String || b.GetKind() == K::String) {
    const auto texto = [](const engine::TValue& v) {
      // Beside a text, a value of another kind compares as an empty text, so it goes before any
      // text that is not empty.
      return v.GetKind() == K::String ? platform::binding::AnsiToQString(v.String()) : QString();
    };
    return texto(a).compare(texto(b), Qt::CaseInsensitive) < 0;
  }
  const auto numero = [](const engine::TValue& v) {
    switch (v.GetKind()) {
      case K::Integer: return static_cast<double>(v.Integer());
      case K::Float: return v.Float();
      case K::Boolean: return v.Boolean() ? 1.0 : 0.0;
      default: return 0.0;
    }
  };
  return numero(a) < numero(b);
}

}  // namespace

void OrdenarFilas(std::vector<engine::TRecordBuffer>& filas, std::size_t indice) {
  // The index is not checked, so every record must have a value at `indice`; Recoger passes the
  // index of a field of the table the records were read from.
  std::stable_sort(filas.begin(), filas.end(), [indice](const engine::TRecordBuffer& a, const engine::TRecordBuffer& b) {
    return Antes(a[indice], b[indice]);
  });
}

TLineasDocumentos::TLineasDocumentos(engine::TEngineTable& tabla, QString campoUnidad, QString campoDocumento,
                                     QString condicion, QString orden)
    : tabla_(tabla),
      campoUnidad_(std::move(campoUnidad)),
      campoDocumento_(std::move(campoDocumento)),
      condicion_(std::move(condicion)),
      orden_(std::move(orden)) {
  // The names are taken once, here, so the table must already have its fields when this object is
  // built.
  for (int i = 0; i < tabla_.FieldCount(); ++i) nombres_ << platform::binding::AnsiToQString(tabla_.Fields(i).FieldName());
}

void TLineasDocumentos::Documentos(std::set<TClave> documentos) {
  documentos_ = std::move(documentos);
  // The next document served will walk the table again. filas_ points into lineas_, so it has to
  // be reset together with it.
  leida_ = false;
  lineas_.clear();
  pendientes_.clear();
  servido_.reset();
  filas_ = nullptr;
}

void TLineasDocumentos::Documentos(const std::map<TClave, int>& veces) {
  std::set<TClave> documentos;
  for (const auto& [clave, n] : veces) documentos.insert(clave);
  Documentos(std::move(documentos));
  // Set after the call above, because that overload clears the counts.
  pendientes_ = veces;
}

void TLineasDocumentos::Soltar() {
  if (!servido_) return;
  const auto it = pendientes_.find(*servido_);
  // With a count of 2, the first release leaves 1 and keeps the rows; the second reaches 0 and
  // erases both the count and the rows. A document that has no count keeps its rows until new
  // documents are set.
  if (it != pendientes_.end() && --it->second <= 0) {
    pendientes_.erase(it);
    lineas_.erase(*servido_);
  }
  servido_.reset();
}

void TLineasDocumentos::Ninguno() {
  // This may erase the very vector filas_ points to, so the pointer is cleared straight after.
  Soltar();
  filas_ = nullptr;
  fila_ = 0;
}

void TLineasDocumentos::Documento(std::int64_t unidad, std::int64_t documento) {
  // The previous serving ends here even when the same document is asked for again, so each call
  // uses up one of its counted servings.
  Ninguno();
  if (unidad <= 0) return;
  if (!leida_) Leer();
  // Noted before the lookup, so a serving of a document without lines is counted down too.
  if (!pendientes_.empty()) servido_ = TClave{unidad, documento};
  const auto it = lineas_.find({unidad, documento});
  // The pointer stays good while other documents are erased, because std::map does not move its
  // remaining entries.
  if (it != lineas_.end()) filas_ = &it->second;
}

QString TLineasDocumentos::Filtro() const {
  if (documentos_.empty()) return {};
  // The set is ordered by unit first, so its ends give the unit range, but the codes have to be
  // searched. Documents (1, 50), (2, 10) and (4, 30) give units 1 to 4 and codes 10 to 50; a row
  // of (3, 20) also passes this filter and is dropped in Recoger.
  std::int64_t unidadMin = documentos_.begin()->first, unidadMax = documentos_.rbegin()->first;
  std::int64_t codigoMin = documentos_.begin()->second, codigoMax = codigoMin;
  for (const TClave& d : documentos_) {
    codigoMin = std::min(codigoMin, d.second);
    codigoMax = std::max(codigoMax, d.second);
  }
  // One filtered walk: the server sends the rows inside the documents'
  // units' and codes' ranges, in the table's order.
  QString filtro = QStringLiteral("%1 >= %2 and %1 <= %3 and %4 >= %5 and %4 <= %6")
                       .arg(campoUnidad_)
                       .arg(unidadMin)
                       .arg(unidadMax)
                       .arg(campoDocumento_)
                       .arg(codigoMin)
                       .arg(codigoMax);
  if (!condicion_.isEmpty()) filtro += QStringLiteral(" and ") + condicion_;
  return filtro;
}

void TLineasDocumentos::Leer() {
  // Marked before reading, so a run with no documents does not come back here at each serving.
  leida_ = true;
  const QString filtro = Filtro();
  if (filtro.isEmpty()) return;
  app::lists::AplicarFiltro(tabla_, filtro, app::lists::kNinguno);
  Recoger();
}

void TLineasDocumentos::LeerJuntas(const std::vector<TLineasDocumentos*>& lineas) {
  std::vector<TLineasDocumentos*> porLeer;
  std::vector<app::lists::TFiltroTabla> filtros;
  for (TLineasDocumentos* l : lineas) {
    if (l == nullptr || l->leida_) continue;
    // Marked at once, so a list given twice is still read only once.
    l->leida_ = true;
    const QString filtro = l->Filtro();
    if (filtro.isEmpty()) continue;
    porLeer.push_back(l);
    filtros.push_back({&l->tabla_, filtro});
  }
  if (filtros.empty()) return;
  app::lists::AplicarFiltros(filtros);
  for (TLineasDocumentos* l : porLeer) l->Recoger();
}

void TLineasDocumentos::Recoger() {
  ++pasadas_;
  const std::optional<std::string> nombreUnidad = platform::binding::QStringToAnsi(campoUnidad_);
  const std::optional<std::string> nombreDocumento = platform::binding::QStringToAnsi(campoDocumento_);
  const engine::TField* unidad = nombreUnidad ? tabla_.FindField(*nombreUnidad) : nullptr;
  const engine::TField* documento = nombreDocumento ? tabla_.FindField(*nombreDocumento) : nullptr;
  // Without both link fields no row can be matched, and every document is served empty.
  if (unidad == nullptr || documento == nullptr) return;
  engine::TRecordBuffer fila;
  for (std::int64_t n = 0; tabla_.ReadRow(n, fila); ++n) {
    const auto u = Entero(fila[static_cast<std::size_t>(unidad->Index())]);
    const auto d = Entero(fila[static_cast<std::size_t>(documento->Index())]);
    // The filter only bounds units and codes by their ranges, so each row is checked here against
    // the exact pairs.
    if (!u || !d || !documentos_.contains({*u, *d})) continue;
    // Stores a copy, as the same buffer is filled again by the next ReadRow.
    lineas_[{*u, *d}].push_back(fila);
  }
  const std::optional<std::string> nombreOrden =
      orden_.isEmpty() ? std::nullopt : platform::binding::QStringToAnsi(orden_);
  const engine::TField* orden = nombreOrden ? tabla_.FindField(*nombreOrden) : nullptr;
  // With no order asked for, or a field the table lacks, the rows stay in the order they were
  // read.
  if (orden == nullptr) return;
  for (auto& [clave, filas] : lineas_) OrdenarFilas(filas, static_cast<std::size_t>(orden->Index()));
}

const engine::TField* TLineasDocumentos::Campo(const QString& field) const {
  // Testing the end first lets Value and Text use filas_ and fila_ without checks of their own
  // once a field is returned.
  if (Eof()) return nullptr;
  const std::optional<std::string> nombre = platform::binding::QStringToAnsi(field);
  return nombre ? tabla_.FindField(*nombre) : nullptr;
}

QVariant TLineasDocumentos::Value(const QString& field) const {
  const engine::TField* f = Campo(field);
  return f != nullptr ? platform::binding::ToVariant(*f, (*filas_)[fila_][static_cast<std::size_t>(f->Index())])
                      : QVariant();
}

QString TLineasDocumentos::Text(const QString& field) const {
  const engine::TField* f = Campo(field);
  return f != nullptr ? platform::binding::AnsiToQString(
                            f->TextOf((*filas_)[fila_][static_cast<std::size_t>(f->Index())], true))
                      : QString();
}

}  // namespace kit
