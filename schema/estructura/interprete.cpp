/*
 * Carries out a routine on a real table file by supplying the callbacks that RecorrerRutina calls.
 * For each list of operations the table's pending definitions are reloaded, turned into a
 * TDisposicion, changed in memory and written back; the stamp then restructures the file with them
 * and stores the new version. Fills run over the stored records between stamps. The pending lists
 * are the state these stages share, so a stamp must follow the operations it is to store.
 * RepararTablaFallida is the separate path for a table whose upgrade failed.
 */
#include "schema/estructura/interprete.h"

#include <algorithm>
#include <exception>
#include <set>
#include <stdexcept>

#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/fields.h"
#include "schema/estructura/disposicion.h"
#include "schema/estructura/ficheros_carpeta.h"

namespace schema::estructura {

// Cargar and Escribir pass the option bits across unconverted, which is right only while both sets
// of constants agree.
static_assert(kIndicePrimario == engine::kIndexPrimary && kIndiceUnico == engine::kIndexUnique &&
                  kIndiceDescendente == engine::kIndexDescending && kIndiceSinMayusculas == engine::kIndexCaseInsensitive,
              "the layout model numbers index options as the engine does");

namespace {

const char* NombreCausa(engine::TDataLossCause causa) {
  switch (causa) {
    case engine::TDataLossCause::dlKeyViolation:
      return "clave repetida";
    case engine::TDataLossCause::dlValidityCheckFail:
      return "valor no válido";
    case engine::TDataLossCause::dlFieldDeletion:
      return "campo borrado";
    case engine::TDataLossCause::dlFieldConversion:
      return "conversión";
    case engine::TDataLossCause::dlUnknown:
      break;
  }
  return "registro no copiado";
}

void Registrar(const TEntornoRutina& entorno, const std::string& linea) {
  if (entorno.registro) entorno.registro(linea);
}

// One name shared by the whole process: the fill that bears it raises instead of running, and an
// empty name turns this off.
std::string& FalloEnPruebas() {
  static std::string nombre;
  return nombre;
}

// The pending lists as a layout; each field keeps its number.
TDisposicion Cargar(engine::TEngineTable& tabla) {
  TDisposicion d;
  for (const engine::TRestructureFieldDef& c : tabla.RestructureFieldDefs().Items()) {
    d.campos.push_back({c.Name, c.DataType, c.Size, c.DefaultValue, c.FieldNo});
  }
  for (const engine::TRestructureIndexDef& i : tabla.RestructureIndexDefs().Items()) {
    d.indices.push_back({i.Name, i.Fields, i.Options});
  }
  return d;
}

// Writes the layout back into the pending lists; a kept field keeps what
// the layout does not model (required, limits, description, letter case),
// a kept index its compression.
void Escribir(engine::TEngineTable& tabla, const TDisposicion& d) {
  engine::TRestructureFieldDefs& campos = tabla.RestructureFieldDefs();
  engine::TRestructureIndexDefs& indices = tabla.RestructureIndexDefs();
  // Both lists are copied before they are emptied, because the old attributes are looked up while
  // the new entries are added.
  const std::vector<engine::TRestructureFieldDef> antes = campos.Items();
  const std::vector<engine::TRestructureIndexDef> indices_antes = indices.Items();
  while (campos.GetCount() > 0) campos.Delete(campos.GetCount() - 1);
  for (const TCampoDisposicion& c : d.campos) {
    engine::TRestructureFieldDef def;
    for (const engine::TRestructureFieldDef& a : antes) {
      // The match is by number, not by name, so a renamed field keeps its attributes. An added
      // field has a number above all the loaded ones, finds no match and takes the defaults of an
      // empty definition.
      if (a.FieldNo == c.numero) def = a;
    }
    campos.Add(c.nombre, c.tipo, c.tamano, def.Required, c.defecto, def.MinValue, def.MaxValue, def.Description,
               def.CharCase, c.numero);
  }
  indices.Clear();
  for (const TIndiceDisposicion& i : d.indices) {
    std::uint8_t compresion = 3;
    for (const engine::TRestructureIndexDef& a : indices_antes) {
      // Only an index with the same name, fields and options recovers its compression, even if it
      // was deleted and added again within the list; a changed one counts as new and gets 3.
      if (a.Name == i.nombre && a.Fields == i.campos && a.Options == i.opciones) compresion = a.Compression;
    }
    indices.Add(i.nombre, i.campos, i.opciones, compresion);
  }
}

std::string VersionConfig(const TEntornoRutina& entorno) {
  const std::optional<std::string> ruta = BuscarFichero(entorno.carpeta, "Config.DAT");
  if (!ruta) return {};
  engine::TEngineTable config;
  config.SetSessionName(entorno.sesion);
  config.SetTableName(*ruta);
  config.SetReadOnly(true);
  config.Open();
  std::string texto;
  try {
    config.First();
    // An empty table or one without the field leaves the text empty, the same answer as for a
    // missing Config file.
    if (!config.Eof() && config.FindField("Version") != nullptr) texto = config.FieldByName("Version").AsString();
  } catch (...) {
    config.Close();
    throw;
  }
  config.Close();
  return texto;
}

void Rellenar(engine::TEngineTable& tabla, const TRelleno& relleno, const TEntornoRutina& entorno) {
  if (!FalloEnPruebas().empty() && FalloEnPruebas() == relleno.nombre) {
    throw std::runtime_error("fallo provocado en " + relleno.nombre);
  }
  // A fill with its own sobre_tabla gets the table as it stands and must open it if it needs
  // records; RellenarRegistros does its own opening and closing.
  if (relleno.sobre_tabla) {
    relleno.sobre_tabla(tabla, entorno);
  } else {
    RellenarRegistros(tabla, relleno.condicion, relleno.por_registro);
  }
}

}  // namespace

void RecargarDefiniciones(engine::TEngineTable& tabla) {
  // Stale lists are read again from the table as it now stands.
  tabla.RestructureFieldDefs().Invalidate();
  tabla.RestructureIndexDefs().Invalidate();
  tabla.RestructureFieldDefs().Update();
  tabla.RestructureIndexDefs().Update();
}

void ActualizarVersionTabla(engine::TEngineTable& tabla, std::uint16_t version, const TEntornoRutina& entorno) {
  std::uint16_t idioma = 0, orden = 0, bloque = 0;
  bool cifrada = false;
  std::string clave, descripcion;
  std::int32_t autoinc = 0;
  tabla.Open();
  try {
    // RestructureTable takes these properties as arguments, so they are read from the table first
    // and handed back unchanged; what differs afterwards is the version and whatever the pending
    // lists changed.
    idioma = tabla.GetLocaleID();
    orden = tabla.GetSortID();
    bloque = tabla.GetBlobBlockSize();
    cifrada = tabla.GetEncrypted();
    clave = tabla.GetPassword();
    autoinc = tabla.GetLastAutoIncValue();
    descripcion = tabla.GetDescription();
  } catch (...) {
    tabla.Close();
    throw;
  }
  tabla.Close();
  const std::string fichero = NombreTabla(tabla.TableName());
  // Each kind of loss of a field is logged once per stamp.
  std::set<std::string> registradas;
  std::string clave_repetida;
  tabla.OnDataLost = [&entorno, &registradas, &clave_repetida, fichero](
                         engine::TEngineTable&, engine::TDataLossCause causa, std::string_view contexto, bool& seguir,
                         bool& no_preguntar) {
    no_preguntar = false;
    // A unique index over repeated values would delete records: the stamp
    // stops and the table fails instead.
    if (causa == engine::TDataLossCause::dlKeyViolation) {
      clave_repetida = std::string(contexto);
      seguir = false;
      return;
    }
    const std::string linea = std::string(NombreCausa(causa)) + " " + std::string(contexto);
    if (registradas.insert(linea).second) Registrar(entorno, "Valores perdidos al sellar " + fichero + ": " + linea);
    seguir = true;
  };
  const bool hecho =
      tabla.RestructureTable(idioma, orden, version, 0, cifrada, clave, descripcion, bloque, autoinc, true);
  tabla.OnDataLost = nullptr;
  // This test comes before the one on `hecho` because a repeated key also asks the restructure to
  // stop, and the general message would hide which key it was.
  if (!clave_repetida.empty()) throw std::runtime_error("clave repetida en " + fichero + ": " + clave_repetida);
  if (!hecho) throw std::runtime_error("la reestructuración de " + fichero + " se detuvo");
  // Reached only after a completed stamp, so tras_sello is not called for one that failed.
  if (entorno.tras_sello) entorno.tras_sello();
}

void FallarRellenoEnPruebas(std::string nombre) {
  FalloEnPruebas() = std::move(nombre);
}

void RellenarRegistros(engine::TEngineTable& tabla, const std::function<bool(engine::TEngineTable&)>& condicion,
                       const std::function<void(engine::TEngineTable&)>& fila) {
  tabla.Open();
  try {
    tabla.First();
    while (!tabla.Eof()) {
      // Without a condition every record is filled.
      if (!condicion || condicion(tabla)) {
        tabla.Edit();
        fila(tabla);
        tabla.Post();
      }
      tabla.Next();
    }
  } catch (...) {
    try {
      // Drops the half-edited record; records already posted keep their new values. A failure of
      // Cancel itself is swallowed so that the `throw` below passes on the original error.
      tabla.Cancel();
    } catch (...) {
    }
    tabla.Close();
    throw;
  }
  tabla.Close();
}

bool TablaTieneCampo(const TEntornoRutina& entorno, const std::string& tabla, const std::string& campo) {
  const std::optional<std::string> ruta = BuscarFichero(entorno.carpeta, tabla + ".DAT");
  // A missing table counts as lacking the field, so a guard that wants the field absent holds.
  if (!ruta) return false;
  engine::TEngineTable t;
  t.SetSessionName(entorno.sesion);
  t.SetTableName(*ruta);
  t.RestructureFieldDefs().Update();
  return t.RestructureFieldDefs().IndexOf(campo) >= 0;
}

void AplicarOperaciones(engine::TEngineTable& tabla, const std::vector<TOperacion>& operaciones,
                        const TEntornoRutina& entorno) {
  RecargarDefiniciones(tabla);
  TDisposicion d = Cargar(tabla);
  const TConsultaCampo otra = [&entorno](const std::string& t, const std::string& c) {
    return TablaTieneCampo(entorno, t, c);
  };
  // The operations work on `d` alone, so if one raises, nothing of the list has been written to
  // the pending definitions. Guards on other tables read those tables as they are stored now.
  for (const TOperacion& op : operaciones) AplicarOperacion(d, op, otra);
  Escribir(tabla, d);
}

void EjecutarRutina(engine::TEngineTable& tabla, const TRutinaTabla& rutina, const std::string& fichero,
                    int objetivo, const TEntornoRutina& entorno, int& desde) {
  tabla.Close();
  tabla.SetTableName(UnirRuta(entorno.carpeta, fichero));
  // Set before the walk starts, so the caller knows the starting version even when a step raises.
  desde = tabla.GetUserMajorVersion();
  TAccionesRutina acciones;
  acciones.version = [&tabla] { return static_cast<int>(tabla.GetUserMajorVersion()); };
  acciones.aplicar = [&](const std::vector<TOperacion>& ops) { AplicarOperaciones(tabla, ops, entorno); };
  acciones.sellar = [&](int v) { ActualizarVersionTabla(tabla, static_cast<std::uint16_t>(v), entorno); };
  acciones.rellenar = [&](const TRelleno& r) { Rellenar(tabla, r, entorno); };
  acciones.version_config = [&entorno] { return VersionConfig(entorno); };
  RecorrerRutina(rutina, objetivo, acciones);
}

bool RepararTablaFallida(engine::TEngineTable& tabla, const TEntornoRutina& entorno) {
  try {
    tabla.Close();
  } catch (...) {
  }
  bool reparada = true;
  // The name is taken now because the table's name is cleared below, whether or not the repair
  // succeeds. A failed repair is logged and answered with false instead of raising.
  const std::string fichero = NombreTabla(tabla.TableName());
  try {
    tabla.RepairTable(false);
  } catch (const std::exception& e) {
    Registrar(entorno, "Reparar Tabla: " + fichero + ": " + e.what());
    reparada = false;
  } catch (...) {
    Registrar(entorno, "Reparar Tabla: " + fichero);
    reparada = false;
  }
  try {
    tabla.SetTableName("");
  } catch (...) {
  }
  return reparada;
}

}  // namespace schema::estructura
