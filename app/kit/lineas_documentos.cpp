#include "app/kit/lineas_documentos.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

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
      if (v.Float() != std::floor(v.Float())) return std::nullopt;
      return static_cast<std::int64_t>(v.Float());
    case engine::TValue::Kind::Null:
    case engine::TValue::Kind::Boolean:
    case engine::TValue::Kind::String:
      break;
  }
  return std::nullopt;
}

}  // namespace

TLineasDocumentos::TLineasDocumentos(engine::TEngineTable& tabla, QString campoUnidad, QString campoDocumento,
                                     QString condicion)
    : tabla_(tabla),
      campoUnidad_(std::move(campoUnidad)),
      campoDocumento_(std::move(campoDocumento)),
      condicion_(std::move(condicion)) {
  for (int i = 0; i < tabla_.FieldCount(); ++i) nombres_ << platform::binding::AnsiToQString(tabla_.Fields(i).FieldName());
}

void TLineasDocumentos::Documentos(std::set<TClave> documentos) {
  documentos_ = std::move(documentos);
  leida_ = false;
  lineas_.clear();
  filas_ = nullptr;
}

void TLineasDocumentos::Ninguno() {
  filas_ = nullptr;
  fila_ = 0;
}

void TLineasDocumentos::Documento(std::int64_t unidad, std::int64_t documento) {
  Ninguno();
  if (unidad <= 0) return;
  if (!leida_) Leer();
  const auto it = lineas_.find({unidad, documento});
  if (it != lineas_.end()) filas_ = &it->second;
}

void TLineasDocumentos::Leer() {
  leida_ = true;
  if (documentos_.empty()) return;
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
  app::lists::AplicarFiltro(tabla_, filtro, app::lists::kNinguno);
  ++pasadas_;
  const std::optional<std::string> nombreUnidad = platform::binding::QStringToAnsi(campoUnidad_);
  const std::optional<std::string> nombreDocumento = platform::binding::QStringToAnsi(campoDocumento_);
  const engine::TField* unidad = nombreUnidad ? tabla_.FindField(*nombreUnidad) : nullptr;
  const engine::TField* documento = nombreDocumento ? tabla_.FindField(*nombreDocumento) : nullptr;
  if (unidad == nullptr || documento == nullptr) return;
  engine::TRecordBuffer fila;
  for (std::int64_t n = 0; tabla_.ReadRow(n, fila); ++n) {
    const auto u = Entero(fila[static_cast<std::size_t>(unidad->Index())]);
    const auto d = Entero(fila[static_cast<std::size_t>(documento->Index())]);
    if (!u || !d || !documentos_.contains({*u, *d})) continue;
    lineas_[{*u, *d}].push_back(fila);
  }
}

const engine::TField* TLineasDocumentos::Campo(const QString& field) const {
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
