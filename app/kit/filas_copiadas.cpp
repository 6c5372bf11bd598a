/*
 * Copies the current row of a data set into memory and groups such copies by an integer key. A
 * copy holds values alone, indexed like the source's fields; names, types and text formatting are
 * still looked up through origen_. TFilasPorClave walks its query once, from First to Eof, and
 * later lookups touch only memory.
 */
#include "app/kit/filas_copiadas.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "app/calc/calc_datos.h"
#include "engine/sql/datasets/db_values.h"
#include "engine/sql/datasets/fields.h"

namespace kit {

TFilaCopiada::TFilaCopiada(const engine::TDataSet& origen) : origen_(&origen) {
  valores_.resize(static_cast<std::size_t>(origen.FieldCount()));
  for (int i = 0; i < origen.FieldCount(); ++i) {
    const engine::TField& campo = origen.Fields(i);
    // A field of another kind keeps the default value at its index, so the vector stays aligned
    // with the field indexes.
    if (campo.FieldKind() == engine::TFieldKind::fkData) valores_[static_cast<std::size_t>(i)] = campo.Value();
  }
}

const engine::TValue& TFilaCopiada::Valor(std::string_view campo) const {
  return valores_.at(static_cast<std::size_t>(origen_->FieldByName(campo).Index()));
}

std::int64_t TFilaCopiada::Entero(std::string_view campo) const {
  const engine::TValue& v = Valor(campo);
  switch (v.GetKind()) {
    case engine::TValue::Kind::Integer:
      return v.Integer();
    case engine::TValue::Kind::Float:
      // Cuts toward zero: 7.9 gives 7 and -7.9 gives -7.
      return static_cast<std::int64_t>(std::trunc(v.Float()));
    case engine::TValue::Kind::Boolean:
      return v.Boolean() ? 1 : 0;
    case engine::TValue::Kind::Null:
    // A text gives 0 even when it holds digits; nothing is parsed.
    case engine::TValue::Kind::String:
      break;
  }
  return 0;
}

void TFilaCopiada::Copiar(engine::TField& destino, const engine::TField& campo) const {
  engine::TValue valor = valores_.at(static_cast<std::size_t>(campo.Index()));
  // Only text going to an ftString field of positive size is cut: 12 characters into a size of 10
  // keep the first 10.
  if (valor.GetKind() == engine::TValue::Kind::String && destino.DataType() == engine::TFieldType::ftString &&
      destino.Size() > 0 && valor.String().size() > static_cast<std::size_t>(destino.Size())) {
    valor = engine::TValue(valor.String().substr(0, static_cast<std::size_t>(destino.Size())));
  }
  // The source field writes the text, because the kept value does not itself say that it is a
  // date. A null stays null.
  if (engine::IsDateTimeType(campo.DataType()) && engine::IsTextType(destino.DataType()) && !valor.IsNull()) {
    valor = engine::TValue(campo.TextOf(valor, false));
  }
  destino.SetValue(valor);
}

void TFilaCopiada::Copiar(engine::TField& destino, std::string_view campo) const {
  Copiar(destino, origen_->FieldByName(campo));
}

void TFilaCopiada::CopiarIguales(engine::TDataSet& destino, std::initializer_list<std::string_view> excepto) const {
  calc::RecorrerCamposIguales(*origen_, destino, excepto,
                              [this](engine::TField& objetivo, const engine::TField& campo) { Copiar(objetivo, campo); });
}

TFilasPorClave::TFilasPorClave(engine::TDataSet& consulta, std::string_view campoClave) {
  const engine::TField& clave = consulta.FieldByName(campoClave);
  for (consulta.First(); !consulta.Eof(); consulta.Next()) {
    TFilaCopiada fila(consulta);
    const std::int64_t valor = fila.Entero(clave.FieldName());
    // The key is chosen before its row is noted, since Anotar drops rows of a key not chosen.
    // Choosing it again changes nothing: keys 5, 3, 5 give group 5 with two rows, then group 3
    // with one.
    grupos_.Elegir(valor);
    grupos_.Anotar(valor, std::move(fila));
    ++filas_;
  }
}

}  // namespace kit
