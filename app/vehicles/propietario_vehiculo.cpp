/*
 * Moves an owner's data between the Propietarios table, a plain struct and a vehicle row. One
 * field table drives both reading and writing of the row, while the copy from Propietarios also
 * goes through CamposCopiaPropietario, which pairs the names of the two tables.
 */
#include "app/vehicles/propietario_vehiculo.h"

#include <utility>

#include "app/calc/calc_datos.h"
#include "app/vehicles/propietarios.h"

namespace vehicles {

namespace {

// Vehicle field <-> member, in the vehicle row's terms.
using TMiembro = QString TPropietarioVehiculo::*;
// The owner's code is not listed, as it is a number and is handled apart.
const std::pair<const char*, TMiembro> kCamposVehiculo[] = {
    {"PROPIETARIO", &TPropietarioVehiculo::nombre},   {"CIF_NIF", &TPropietarioVehiculo::cif_nif},
    {"PER_RESIDENCIA", &TPropietarioVehiculo::per_residencia}, {"PASAPORTE", &TPropietarioVehiculo::pasaporte},
    {"DIRECCION", &TPropietarioVehiculo::direccion}, {"TELEFONO", &TPropietarioVehiculo::telefono},
    {"MOVIL", &TPropietarioVehiculo::movil},         {"EMAIL", &TPropietarioVehiculo::email},
    {"POBLACION", &TPropietarioVehiculo::poblacion}, {"CODPOSTAL", &TPropietarioVehiculo::codpostal},
    {"PROVINCIA", &TPropietarioVehiculo::provincia}, {"NOTAS_PROPI", &TPropietarioVehiculo::notas},
};

}  // namespace

TPropietarioVehiculo LeerPropietario(const calc::CalcContext& ctx, int codigo) {
  TPropietarioVehiculo p;
  if (codigo <= 0) return p;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbPropi from Propietarios", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return p;
  p.codigo = codigo;
  // Joins two tables by the vehicle's field name: E_MAIL maps to EMAIL, which leads to the email
  // member. A destination missing from kCamposVehiculo would be skipped without an error.
  for (const auto& [origen, destino] : CamposCopiaPropietario()) {
    for (const auto& [campo, miembro] : kCamposVehiculo) {
      if (campo == destino) p.*miembro = calc::Texto(q.Campo(origen));
    }
  }
  p.nombre = p.nombre.trimmed().left(40);
  return p;
}

TPropietarioVehiculo PropietarioDeVehiculo(const engine::TDataSet& vehiculo) {
  TPropietarioVehiculo p;
  p.codigo = calc::Entero(vehiculo.FieldByName("I_PROPIETARIO"));
  for (const auto& [campo, miembro] : kCamposVehiculo) p.*miembro = calc::Texto(vehiculo.FieldByName(campo));
  return p;
}

void EscribirPropietario(const TPropietarioVehiculo& propietario, engine::TDataSet& vehiculo) {
  vehiculo.FieldByName("I_PROPIETARIO").SetAsInteger(propietario.codigo);
  for (const auto& [campo, miembro] : kCamposVehiculo) {
    engine::TField& f = vehiculo.FieldByName(campo);
    const QString texto = propietario.*miembro;
    // Memo fields take the whole text. Others are cut to the field's size: 45 letters into a field
    // of 30 keep the first 30.
    f.SetAsString(calc::Ansi(f.DataType() == engine::TFieldType::ftMemo ? texto : texto.left(f.Size())));
  }
}

}  // namespace vehicles
