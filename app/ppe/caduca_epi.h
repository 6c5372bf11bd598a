// The expired protective equipment ("EPI Caducados", page code 100): the
// notice rows (CaducaEpi) of the person chosen in the personnel list,
// within the screen's criteria (item, expiry range; Config.ini section
// "CaducaEpi"), their order (the days column sorts by its text, index
// "Orden_Dias"), the renewal's checks and receipt row, and the deletion
// of a notice row (the line stays).
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/ppe/pagina_epi.h"

namespace ppe {

inline constexpr std::uint8_t kPaginaCaducaEpi = 100;

struct TCriteriosCaducaEpi {
  int equipo = 0;
  QDate desde, hasta;
  bool Activo() const { return equipo > 0 || desde.isValid() || hasta.isValid(); }
  bool operator==(const TCriteriosCaducaEpi&) const = default;
};

struct TFilaCaducaEpi {
  int codigo = 0, linea = 0, persona = 0, equipo = 0;
  QString nombre_equipo, nombre_persona, dias;
  QDate caduca;
};

class TCaducaEpi {
 public:
  TCaducaEpi(const calc::CalcContext& ctx, QString ini);

  void Mostrar();
  const std::vector<TPersonaLista>& Personas() const { return personas_; }
  void ElegirPersona(int codigo);
  int Persona() const { return persona_; }
  void Refrescar();
  const std::vector<TFilaCaducaEpi>& Filas() const { return filas_; }

  const TCriteriosCaducaEpi& Criterios() const { return criterios_; }
  void AplicarFiltro(const TCriteriosCaducaEpi& c);
  void EliminarFiltro();
  void ClicTitulo(const std::string& campo);
  const std::string& Indice() const { return indice_; }
  QString Pista() const;

  // Renewal needs the create and the modify right and a row (refusals
  // shown); the expired line of the row.
  bool PuedeRenovar() const;
  // After a renewal saved: "¿Desea imprimir el Acta de Entrega?"; yes
  // stages the new line's receipt row and returns true.
  bool PrepararActaRenovacion(int linea_nueva) const;
  // Deletes the notice row `fila` after the question (the line stays);
  // whether it did.
  bool Eliminar(int fila);

 private:
  calc::CalcContext ctx_;
  QString ini_;
  TCriteriosCaducaEpi criterios_;
  std::string indice_;
  int persona_ = 0;
  std::vector<TPersonaLista> personas_;
  std::vector<TFilaCaducaEpi> filas_;
};

}  // namespace ppe
