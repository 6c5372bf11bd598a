/*
 * Applies step operations to a table layout held in memory and walks a routine's steps from the
 * stored version up to the target. RecorrerRutina decides which operations, stamps and fills run
 * and in what order, but reaches the table only through the callbacks of TAccionesRutina.
 * DisposicionTrasRutina supplies callbacks that work on two layout copies, so the same walk can be
 * followed without a table. Operations change a pending layout; the stamp checks its indexes and
 * makes it the stored one, from which the next operations start. An operation that cannot be
 * applied raises EDisposicion.
 */
#include "schema/estructura/disposicion.h"

#include <algorithm>

#include "schema/schema.h"

namespace schema::estructura {

namespace {

[[noreturn]] void FueraDeLista(int posicion) {
  throw EDisposicion("List index out of bounds (" + std::to_string(posicion) + ")");
}

int Buscado(int posicion) {
  if (posicion < 0) FueraDeLista(posicion);
  return posicion;
}

bool TamanoValido(engine::TFieldType tipo, int tamano) {
  if (tipo == engine::TFieldType::ftString) return tamano >= 1 && tamano <= 250;
  return tamano == 0;
}

// A number no field of the layout has had since it was loaded: a field
// added after a deletion never takes the deleted field's values.
int NuevoNumero(const TDisposicion& d) {
  // The count covers a layout whose fields still carry number 0: three such fields give the next
  // one 4. With fields 1, 2 and 3 of which 3 was deleted, the count is 2 but numero_borrado is 3,
  // so the new field also gets 4.
  int numero = std::max(static_cast<int>(d.campos.size()), d.numero_borrado);
  for (const TCampoDisposicion& campo : d.campos) numero = std::max(numero, campo.numero);
  return numero + 1;
}

}  // namespace

int TDisposicion::Campo(std::string_view nombre) const {
  for (std::size_t i = 0; i < campos.size(); ++i) {
    if (SameName(campos[i].nombre, nombre)) return static_cast<int>(i);
  }
  return -1;
}

int TDisposicion::IndicePorNombre(std::string_view nombre) const {
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (SameName(indices[i].nombre, nombre)) return static_cast<int>(i);
  }
  return -1;
}

bool GuardaCumplida(const TDisposicion& d, const TOperacion& op, const TConsultaCampo& otra_tabla) {
  if (!op.si) return true;
  const TGuarda& guarda = *op.si;
  // The layout is asked as the earlier operations of the list have left it. Without otra_tabla, a
  // guard on another table counts the field as missing, so it holds only when it wants the field
  // absent.
  const bool tiene = guarda.tabla.empty() ? d.Campo(guarda.campo) >= 0
                                          : otra_tabla && otra_tabla(guarda.tabla, guarda.campo);
  return tiene == guarda.tiene;
}

void AplicarOperacion(TDisposicion& d, const TOperacion& op, const TConsultaCampo& otra_tabla) {
  if (!GuardaCumplida(d, op, otra_tabla)) return;
  switch (op.tipo) {
    case TTipoOperacion::AnadirCampo: {
      if (d.Campo(op.nombre) >= 0) throw EDisposicion("Duplicate field name '" + op.nombre + "'");
      if (!TamanoValido(op.tipo_campo, op.tamano)) throw EDisposicion("Invalid field size");
      const int numero = NuevoNumero(d);
      d.campos.push_back({op.nombre, op.tipo_campo, op.tamano, op.defecto, numero});
      return;
    }
    case TTipoOperacion::BorrarCampo: {
      const int i = Buscado(d.Campo(op.nombre));
      d.numero_borrado = std::max(d.numero_borrado, d.campos[static_cast<std::size_t>(i)].numero);
      // An index over the erased field stays in the list. ComprobarIndices looks only at the
      // stamp, so a later operation of the same list may still remove that index.
      d.campos.erase(d.campos.begin() + i);
      return;
    }
    case TTipoOperacion::RenombrarCampo: {
      const int i = Buscado(d.Campo(op.nombre));
      const int otro = d.Campo(op.nuevo);
      // Finding the field itself is no clash, since names match ignoring case: "Importe" may
      // become "IMPORTE".
      if (otro >= 0 && otro != i) throw EDisposicion("Duplicate field name '" + op.nuevo + "'");
      d.campos[static_cast<std::size_t>(i)].nombre = op.nuevo;
      return;
    }
    case TTipoOperacion::CambiarTamano: {
      TCampoDisposicion& campo = d.campos[static_cast<std::size_t>(Buscado(d.Campo(op.nombre)))];
      if (!TamanoValido(campo.tipo, op.tamano)) throw EDisposicion("Invalid field size");
      campo.tamano = op.tamano;
      return;
    }
    case TTipoOperacion::CambiarTipo: {
      TCampoDisposicion& campo = d.campos[static_cast<std::size_t>(Buscado(d.Campo(op.nombre)))];
      if (!TamanoValido(op.tipo_campo, op.tamano)) throw EDisposicion("Invalid field size");
      campo.tipo = op.tipo_campo;
      campo.tamano = op.tamano;
      return;
    }
    case TTipoOperacion::BorrarDefecto:
      d.campos[static_cast<std::size_t>(Buscado(d.Campo(op.nombre)))].defecto.clear();
      return;
    case TTipoOperacion::BorrarIndices:
      d.indices.clear();
      return;
    case TTipoOperacion::BorrarIndiceEn: {
      const auto n = static_cast<int>(d.indices.size());
      if (op.solo_primario &&
          (op.posicion >= n || (d.indices[static_cast<std::size_t>(op.posicion)].opciones & kIndicePrimario) == 0)) {
        return;
      }
      if (op.posicion < 0 || op.posicion >= n) FueraDeLista(op.posicion);
      d.indices.erase(d.indices.begin() + op.posicion);
      return;
    }
    case TTipoOperacion::AnadirIndice: {
      if (d.IndicePorNombre(op.nombre) >= 0) throw EDisposicion("Duplicate index name '" + op.nombre + "'");
      // Options 0 ask for the default: 1 + 2 + 4 + 8 = 15 for the unnamed index, 8 for a named
      // one.
      const unsigned opciones = op.opciones != 0 ? op.opciones
                                : op.nombre.empty()
                                    ? kIndicePrimario | kIndiceUnico | kIndiceDescendente | kIndiceSinMayusculas
                                    : kIndiceSinMayusculas;
      // A field list may end with a ';', which names no field.
      std::string campos = op.campos;
      while (!campos.empty() && campos.back() == ';') campos.pop_back();
      TIndiceDisposicion indice{op.nombre, campos, opciones};
      // The primary index goes first.
      if (op.nombre.empty()) {
        d.indices.insert(d.indices.begin(), std::move(indice));
      } else {
        d.indices.push_back(std::move(indice));
      }
      return;
    }
    case TTipoOperacion::BorrarIndice:
      d.indices.erase(d.indices.begin() + Buscado(d.IndicePorNombre(op.nombre)));
      return;
  }
}

void ComprobarIndices(const TDisposicion& d) {
  for (const TIndiceDisposicion& indice : d.indices) {
    std::size_t desde = 0;
    while (desde <= indice.campos.size()) {
      // For "F1;F2" the first round takes positions 0 to 2 and the second 3 to 5; desde then
      // becomes 6, past the size of 5, and the loop ends. Empty pieces are passed over.
      std::size_t hasta = indice.campos.find(';', desde);
      if (hasta == std::string::npos) hasta = indice.campos.size();
      const std::string campo = indice.campos.substr(desde, hasta - desde);
      if (!campo.empty() && d.Campo(campo) < 0) throw EDisposicion("Field '" + campo + "' not found");
      desde = hasta + 1;
    }
  }
}

void RecorrerRutina(const TRutinaTabla& rutina, int objetivo, const TAccionesRutina& a) {
  const int desde = a.version();
  if (desde >= objetivo) return;
  if (rutina.tiene_paso_cero && desde == 0) {
    a.aplicar(rutina.paso_cero);
    a.sellar(1);
    for (const TRelleno& r : rutina.despues_paso_cero) a.rellenar(r);
  }
  for (std::size_t i = 0; i < rutina.pasos.size(); ++i) {
    const TPaso& paso = rutina.pasos[i];
    // The version is read again for each step because an earlier stamp may have gone past it:
    // after a step that stamps 5, a step numbered 4 is skipped.
    if (a.version() >= paso.version) continue;
    if (paso.si_version_config &&
        ((a.version_config ? a.version_config() : std::string()) == paso.si_version_config->first) !=
            paso.si_version_config->second) {
      continue;
    }
    // With target 9, a last step numbered 7 stamps 9, even if its `sella` holds another number. An
    // earlier step stamps its `sella`, or its own number when that is 0.
    const int sello = i + 1 == rutina.pasos.size() ? objetivo : paso.sella != 0 ? paso.sella : paso.version;
    for (const TRelleno& r : paso.antes) a.rellenar(r);
    // Round 0 applies the step's own operations and round f applies fases[f - 1], so two phases
    // make three stamps, all with the same number. A fill tied to round f runs after that round's
    // stamp, when the fields it added are already stored.
    for (std::size_t f = 0; f <= paso.fases.size(); ++f) {
      a.aplicar(f == 0 ? paso.operaciones : paso.fases[f - 1]);
      a.sellar(sello);
      for (const auto& [fase, relleno] : paso.entre_fases) {
        if (fase == f) a.rellenar(relleno);
      }
    }
    for (const TRelleno& r : paso.despues) a.rellenar(r);
  }
  // The last step did not run, or does not reach the target: the target is
  // stamped all the same.
  if (a.version() < objetivo) {
    a.aplicar({});
    a.sellar(objetivo);
  }
}

TDisposicion DisposicionTrasRutina(const TRutinaTabla& rutina, TDisposicion origen, int desde, int objetivo,
                                   const TConsultaCampo& otra_tabla, const std::string& version_config) {
  TDisposicion estable = std::move(origen);  // as last stamped
  TDisposicion pendiente = estable;
  int version = desde;
  TAccionesRutina acciones;
  acciones.version = [&] { return version; };
  acciones.aplicar = [&](const std::vector<TOperacion>& ops) {
    pendiente = estable;
    for (const TOperacion& op : ops) AplicarOperacion(pendiente, op, otra_tabla);
  };
  acciones.sellar = [&](int v) {
    ComprobarIndices(pendiente);
    estable = pendiente;
    // Deletions can be forgotten because the renumbering closes the gaps: fields 1, 3 and 4 become
    // 1, 2 and 3, and the next one added gets 4.
    estable.numero_borrado = 0;
    // The rebuilt table's fields are numbered afresh in record order.
    for (std::size_t i = 0; i < estable.campos.size(); ++i) estable.campos[i].numero = static_cast<int>(i) + 1;
    version = v;
  };
  acciones.rellenar = [](const TRelleno&) {};
  acciones.version_config = [&] { return version_config; };
  RecorrerRutina(rutina, objetivo, acciones);
  return estable;
}

}  // namespace schema::estructura
