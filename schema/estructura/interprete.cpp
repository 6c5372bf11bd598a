#include "schema/estructura/interprete.h"

#include <algorithm>
#include <exception>
#include <set>
#include <stdexcept>

#include "engine/sql/datasets/engine_table.h"
#include "schema/estructura/ficheros_carpeta.h"
#include "schema/estructura/hallazgos.h"

namespace schema::estructura {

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

// Copies values record by record on the rebuilt table; closed in every case.
void CopiarPorRegistro(engine::TEngineTable& tabla, const std::function<void(engine::TEngineTable&)>& copia) {
  tabla.Open();
  try {
    tabla.First();
    while (!tabla.Eof()) {
      tabla.Edit();
      copia(tabla);
      tabla.Post();
      tabla.Next();
    }
  } catch (...) {
    tabla.Close();
    throw;
  }
  tabla.Close();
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
  tabla.OnDataLost = [&entorno, &registradas, fichero](engine::TEngineTable&, engine::TDataLossCause causa,
                                                       std::string_view contexto, bool& seguir, bool& no_preguntar) {
    const std::string linea = std::string(NombreCausa(causa)) + " " + std::string(contexto);
    if (registradas.insert(linea).second) Registrar(entorno, "Valores perdidos al sellar " + fichero + ": " + linea);
    seguir = true;
    no_preguntar = false;
  };
  const bool hecho =
      tabla.RestructureTable(idioma, orden, version, 0, cifrada, clave, descripcion, bloque, autoinc, true);
  tabla.OnDataLost = nullptr;
  if (!hecho) throw std::runtime_error("la reestructuración de " + fichero + " se detuvo");
  if (entorno.tras_sello) entorno.tras_sello();
}

void AplicarOperacion(engine::TEngineTable& tabla, const TOperacion& op, const THallazgos& hallazgos) {
  if (op.si && hallazgos.Valor(op.si->first) != op.si->second) return;
  engine::TRestructureFieldDefs& campos = tabla.RestructureFieldDefs();
  engine::TRestructureIndexDefs& indices = tabla.RestructureIndexDefs();
  switch (op.tipo) {
    case TTipoOperacion::AnadirCampo: {
      // The number after the last definition: never a current field's.
      int numero = campos.GetCount();
      for (const engine::TRestructureFieldDef& campo : campos.Items()) numero = std::max(numero, campo.FieldNo);
      campos.Add(op.nombre, op.tipo_campo, op.tamano, false, op.defecto, "", "", "", 0, numero + 1);
      return;
    }
    case TTipoOperacion::BorrarCampo:
      campos.Delete(campos.IndexOf(op.nombre));
      return;
    case TTipoOperacion::RenombrarCampo:
      campos.GetItem(campos.IndexOf(op.nombre)).Name = op.nuevo;
      return;
    case TTipoOperacion::CambiarTamano:
      campos.GetItem(campos.IndexOf(op.nombre)).Size = op.tamano;
      return;
    case TTipoOperacion::BorrarDefecto:
      campos.GetItem(campos.IndexOf(op.nombre)).DefaultValue.clear();
      return;
    case TTipoOperacion::BorrarIndices:
      indices.Clear();
      return;
    case TTipoOperacion::BorrarPrimerIndice:
      indices.Delete(0);
      return;
    case TTipoOperacion::AnadirIndice: {
      const unsigned opciones = op.nombre.empty() ? engine::kIndexPrimary | engine::kIndexUnique |
                                                        engine::kIndexDescending | engine::kIndexCaseInsensitive
                                                  : engine::kIndexCaseInsensitive;
      indices.Add(op.nombre, op.campos, opciones, 3);
      return;
    }
    case TTipoOperacion::BorrarIndice:
      indices.Delete(indices.IndexOf(op.nombre));
      return;
  }
}

void EjecutarRutina(engine::TEngineTable& tabla, const TRutinaTabla& rutina, const std::string& fichero,
                    int objetivo, const TEntornoRutina& entorno, int& desde) {
  THallazgos& hallazgos = *entorno.hallazgos;
  tabla.Close();
  tabla.SetTableName(UnirRuta(entorno.carpeta, fichero));
  if (rutina.explorar_antes) ComprobarCamposExistentes(entorno.carpeta, entorno.sesion, hallazgos);
  desde = tabla.GetUserMajorVersion();
  if (desde >= objetivo) return;

  RecargarDefiniciones(tabla);
  if (rutina.tiene_paso_cero && desde == 0) {
    for (const TOperacion& op : rutina.paso_cero) AplicarOperacion(tabla, op, hallazgos);
    ActualizarVersionTabla(tabla, 1, entorno);
  }
  bool pendiente = false;  // the last step's changes wait for the final stamp
  for (std::size_t i = 0; i < rutina.pasos.size(); ++i) {
    const TPaso& paso = rutina.pasos[i];
    if (tabla.GetUserMajorVersion() >= paso.version) continue;
    if (paso.si_version_config &&
        (hallazgos.VersionConfig() == paso.si_version_config->first) != paso.si_version_config->second) {
      continue;
    }
    RecargarDefiniciones(tabla);
    for (const TOperacion& op : paso.operaciones) AplicarOperacion(tabla, op, hallazgos);
    const bool ultimo = i + 1 == rutina.pasos.size();
    if (ultimo && !paso.despues) {
      pendiente = true;
      break;
    }
    ActualizarVersionTabla(tabla, static_cast<std::uint16_t>(ultimo ? objetivo : paso.sella ? paso.sella : paso.version),
                           entorno);
    if (paso.despues) {
      const TTrasSello& despues = *paso.despues;
      if (despues.copia_por_registro) CopiarPorRegistro(tabla, despues.copia_por_registro);
      if (despues.explorar) ComprobarCamposExistentes(entorno.carpeta, entorno.sesion, hallazgos);
      if (despues.hallazgo) hallazgos.Poner(despues.hallazgo->first, despues.hallazgo->second);
    }
    if (ultimo) return;
  }
  if (!pendiente) RecargarDefiniciones(tabla);
  ActualizarVersionTabla(tabla, static_cast<std::uint16_t>(objetivo), entorno);
}

bool RepararTablaFallida(engine::TEngineTable& tabla, const TEntornoRutina& entorno) {
  try {
    tabla.Close();
  } catch (...) {
  }
  bool reparada = true;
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
