// The object storage test server: s3rver (installed by scripts/install-deps) on 127.0.0.1 and a
// port the system picks. Arguments: the s3rver package folder, the data folder, a folder for
// objects on their way, and the buckets to make. Prints "PORT <n>" and "READY" once it accepts
// connections, as the other test servers do, and ends when its standard input closes, so a test
// that crashes leaves no server behind.
const fs = require('node:fs/promises')
const path = require('node:path')

const [packageFolder, dataFolder, partialFolder, ...buckets] = process.argv.slice(2)
const S3rver = require(packageFolder)
const FilesystemStore = require(path.join(packageFolder, 'lib', 'stores', 'filesystem'))

// Object storage keeps an object whole or not at all: a PUT cut short leaves the old object. The
// store writes into the object's own file as the bytes come, so here it writes beside and renames.
const writeInPlace = FilesystemStore.prototype.putContent
let partials = 0
FilesystemStore.prototype.putContent = async function (objectPath, content) {
  const partial = path.join(partialFolder, String(++partials))
  try {
    const written = await writeInPlace.call(this, partial, content)
    await fs.rename(partial, objectPath)
    return written
  } catch (error) {
    await fs.rm(partial, { force: true })
    throw error
  }
}

const server = new S3rver({
  address: '127.0.0.1',
  port: 0,
  directory: dataFolder,
  silent: true,
  configureBuckets: buckets.map((name) => ({ name, configs: [] })),
})

// With S3_CLOCK_AHEAD_SECONDS the server's clock runs ahead, and it refuses a request signed
// more than 15 minutes away from it, as the storage does, telling its own time.
const aheadSeconds = Number(process.env.S3_CLOCK_AHEAD_SECONDS || 0)
if (aheadSeconds) {
  server.middleware.unshift(async (ctx, next) => {
    const now = Date.now() + aheadSeconds * 1000
    const stamp = ctx.get('x-amz-date')
    const iso = stamp.replace(/^(\d{4})(\d\d)(\d\d)T(\d\d)(\d\d)(\d\d)Z$/, '$1-$2-$3T$4:$5:$6Z')
    if (Math.abs(Date.parse(iso) - now) <= 15 * 60 * 1000) {
      await next()
      return
    }
    ctx.status = 403
    ctx.type = 'application/xml'
    ctx.body =
      '<?xml version="1.0" encoding="UTF-8"?><Error><Code>RequestTimeTooSkewed</Code>' +
      '<Message>The difference between the request time and the current time is too large.' +
      `</Message><RequestTime>${stamp}</RequestTime>` +
      `<ServerTime>${new Date(now).toISOString()}</ServerTime></Error>`
  })
}

server
  .run()
  .then(({ port }) => {
    console.log(`PORT ${port}`)
    console.log('READY')
  })

process.stdin.on('end', () => process.exit(0))
process.stdin.resume()
