// The protective-equipment history ("Histórico Equipos de Protección
// Individual", page code 92): the persons of HistoConductores (their own
// filter, section "HistoConductores": company, situation, position) and
// the history lines of the chosen one within the equipment criteria. The
// equipment criteria use one set of keys, the filter dialog's, in section
// "HistoDatosEpi" (so a filter survives closing the screen). Deleting a
// history line keeps the person.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/ppe/pagina_epi.h"
#include "app/shell/estado_programa.h"

namespace ppe {

inline constexpr std::uint8_t kPaginaHistoEpi = 92;

class THistoEpi {
 public:
  THistoEpi(const calc::CalcContext& ctx, QString ini);

  void Mostrar();
  const std::vector<TPersonaLista>& Personas() const { return personas_; }
  void ElegirPersona(int codigo);
  int Persona() const { return persona_; }
  void Refrescar();
  const std::vector<TFilaEpi>& Filas() const { return filas_; }

  const TCriteriosEpi& Criterios() const { return criterios_; }
  void AplicarFiltro(const TCriteriosEpi& c);
  void EliminarFiltro();
  QString Pista() const;

  const app::shell::TCriteriosPersonal& CriteriosPersonal() const { return personal_; }
  void AplicarFiltroPersonal(const app::shell::TCriteriosPersonal& c);
  void EliminarFiltroPersonal();

  void ClicTitulo(const std::string& campo);
  const std::string& Indice() const { return indice_; }

  // Deletes history line `fila` after the question; whether it did.
  bool Eliminar(int fila);

 private:
  void LeerPersonas();

  calc::CalcContext ctx_;
  QString ini_;
  TCriteriosEpi criterios_;
  app::shell::TCriteriosPersonal personal_;
  std::string indice_;
  int persona_ = 0;
  std::vector<TPersonaLista> personas_;
  std::vector<TFilaEpi> filas_;
};

}  // namespace ppe
