// The machine editor's rules (TFormEdEquipos): add and edit one Equipos1
// row. The window binds its controls to Datos() and calls Aceptar().
//
//   - An add starts without picks, state "0" and no carrier; Accept needs
//     the type, brand, model and registration (AceptarHabilitado).
//   - The registration (upper-cased by the window's box, stored as given)
//     must be unique, compared exactly (letter case counts): a duplicate
//     shows "La Matrícula ya existe" and writes nothing. An edit keeping
//     its own registration passes.
//   - Picks keep each catalogue code with its text; a model picked alone
//     brings its brand only through the caller.
//   - The carrier vehicle (Matriculas.CODIGO) gives its plate, unit code and
//     state (I_ESTADO_VEHI, 0 without a carrier); only vehicles not in
//     state "3" are offered (VehiculosPortadores).
//   - An add stamps FECHA_CREAREG with today. Accept is one transaction.
//   - Cambiado: what the editor holds differs from what it opened with
//     (an add: from an empty machine in state "0"); picks and the carrier
//     compare by code, the hours as shown (two decimals). Going back to
//     the opening values is no change.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"

namespace equipos {

// A catalogue pick: code (0 none) and its text.
struct TEleccion {
  int Codigo = 0;
  QString Texto;
};

struct TDatosEquipo {
  QString Matricula;
  QString CodEquipo;
  TEleccion Empresa, Tipo, Marca, Modelo, Localizacion;
  QDate FechaAlta;
  double Horas = 0;
  int Vehiculo = 0;  // carrier Matriculas.CODIGO, 0 none
  QString MatriVehi, CodUnidadVehi;
  bool UsaCombus = false;
  QString Estado = QStringLiteral("0");  // "0" En Servicio, "1" Averiado, "2" Baja
  QString DatosTec, Notas;
};

// A vehicle the machine can be mounted on.
struct TVehiculoPortador {
  int Codigo = 0;
  QString Matricula, CodUnidad;
};
std::vector<TVehiculoPortador> VehiculosPortadores(const calc::CalcContext& ctx);

enum class TCatalogoEquipo { Empresa, Tipo, Marca, Modelo, Localizacion };

class TEditorEquipo {
 public:
  // Add mode.
  explicit TEditorEquipo(const calc::CalcContext& ctx);
  // Edit mode over the machine `equipo` (raises when it does not exist).
  TEditorEquipo(const calc::CalcContext& ctx, int equipo);

  bool Anadiendo() const { return equipo_ == 0; }
  int Equipo() const { return equipo_; }
  TDatosEquipo& Datos() { return d_; }
  const TDatosEquipo& Datos() const { return d_; }

  // A catalogue row picked by code (its text read from the catalogue); 0
  // clears the pick.
  void Elegir(TCatalogoEquipo catalogo, int codigo);
  // The carrier picked by code (by its plate or its unit code: either
  // brings the other); 0 removes it.
  void ElegirVehiculo(int vehiculo);
  // Clears only the carrier's unit code; the carrier and its plate stay.
  void QuitarCodUnidadVehi() { d_.CodUnidadVehi.clear(); }

  bool AceptarHabilitado() const;
  bool Cambiado() const;
  // Whether the registration is another machine's (exact comparison).
  bool MatriculaDuplicada() const;
  // Saves; false (with the message shown) when refused. Raises on an
  // engine failure with nothing written.
  bool Aceptar();
  // Accept's save in one transaction (joining the caller's), without the
  // message: false (nothing written) on a duplicate plate. The caller tells
  // the user (AvisarMatriculaDuplicada) once its transaction is over.
  bool Guardar();
  static void AvisarMatriculaDuplicada();

  // The code and registration the editor stands on: Guardar moves them on
  // to the saved row; a caller whose transaction then rolls back puts them
  // back, so a retry adds (or edits) again.
  struct TPosicion {
    int equipo = 0;
    QString matricula;
    TDatosEquipo abierto;
  };
  TPosicion Posicion() const { return {equipo_, matricula_original_, abierto_}; }
  void VolverA(const TPosicion& p) {
    equipo_ = p.equipo;
    matricula_original_ = p.matricula;
    abierto_ = p.abierto;
  }

  // Runs inside Accept's transaction after the row is posted (tests make
  // it fail).
  std::function<void()> TrasGrabar;

 private:
  const calc::CalcContext& ctx_;
  int equipo_ = 0;
  QString matricula_original_;
  TDatosEquipo d_;
  TDatosEquipo abierto_;
};

}  // namespace equipos
