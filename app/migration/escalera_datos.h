// The data migration ladder: numbered data fixes, levels 3 to 278 (no 256),
// run in ascending order by the daily update. Config.ACTU_TABLAS holds the
// highest level applied; a level runs when the stored level is below its
// number (level 252 only when it is exactly 252) and then stamps its number.
//
// Each level is one unit of work of the main database holding its fix and
// its stamp: a level that fails leaves no row of its own and the stored
// level at the previous one, so the next daily update starts at the failed
// level. The failure is shown once ("Error al actualizar los datos (nivel
// N)") and the daily update ends (EYaMostrado), today's date not stored.
// Levels use their own tables and queries, never the data modules'
// components, so nothing is detached and the page code is untouched.
//
// A level whose fix this version does not carry yet stops the run before
// it, unstamped: a database is never marked past a fix it did not get. A
// level whose source table the database lacks only stamps.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "app/calc/calc_context.h"

namespace engine {
class TEngineTable;
}

namespace migracion {

inline constexpr int kNivelMaximo = 278;

// What a level's fix works with.
class TNivelEnCurso {
 public:
  TNivelEnCurso(const calc::CalcContext& ctx, int nivel, const std::function<void(int)>& punto)
      : ctx_(ctx), nivel_(nivel), punto_(punto) {}
  const calc::CalcContext& ctx() const { return ctx_; }
  int Nivel() const { return nivel_; }
  // A point inside the fix where the tests' hook may fail it part-way.
  void Punto() const {
    if (punto_) punto_(nivel_);
  }

 private:
  const calc::CalcContext& ctx_;
  int nivel_;
  const std::function<void(int)>& punto_;
};

enum class TClaseNivel {
  Datos,      // a data fix: the bar moves after it
  Llamada,    // one shared routine: the bar does not move
  SoloSello,  // changes nothing, only stamps
  Pendiente,  // its fix is not in this version: the run stops before it,
              // unless the database lacks its source table
};

struct TNivel {
  int numero;
  TClaseNivel clase;
  void (*arreglo)(TNivelEnCurso&);
  // The table the level moves rows out of: a database without it has
  // nothing for the level, which then only stamps.
  const char* fuente = nullptr;
};

// Every level, in ascending order.
std::span<const TNivel> Niveles();
const TNivel* BuscarNivel(int numero);

// Whether a level runs at a stored level.
bool NivelAplicable(int numero, int almacenado);

struct TResultadoEscalera {
  int inicial = 0;
  int final = 0;
  // The level the run stopped before because its fix is not carried yet.
  std::optional<int> pendiente;
};

class TEscaleraDatos {
 public:
  explicit TEscaleraDatos(calc::CalcContext ctx) : ctx_(std::move(ctx)) {}

  // Tests: a hook called at each level's points (it may throw).
  void PuntoPrueba(std::function<void(int)> punto) { punto_ = std::move(punto); }

  // Runs the ladder up to `hasta`. A failed level is shown and raised as
  // common::EYaMostrado.
  TResultadoEscalera Ejecutar(int hasta = kNivelMaximo);
  // As the daily update's step: afterwards the given Config component is
  // read again when open.
  void operator()(engine::TEngineTable& tbl_config);

  // The stored level (0 when Config has no row or it is empty).
  int NivelAlmacenado() const;

 private:
  void EjecutarNivel(const TNivel& nivel);

  calc::CalcContext ctx_;
  std::function<void(int)> punto_;
};

}  // namespace migracion
